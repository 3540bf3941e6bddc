/*
 * Runs the tests from a Sandbox that is built before the Qt application and outlives it.
 */
#include "support/Sandbox.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    lumvane::test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    return sandbox.runTests(argc, argv);
}
