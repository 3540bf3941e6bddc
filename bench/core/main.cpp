/*
 * Runs the registered benchmarks inside a sandbox that outlives the application object.
 */
#include "support/Bench.h"
#include "support/Sandbox.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const lumvane::test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    return lumvane::bench::run(argc, argv);
}
