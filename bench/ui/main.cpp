/*
 * Runs the benchmarks inside a sandbox; locals end in reverse order, so the application goes
 * before the sandbox it used.
 */
#include "e2e/VirtualDesktop.h"
#include "support/Bench.h"
#include "support/Sandbox.h"
#include "support/ui/TestApplication.h"

int main(int argc, char** argv)
{
    const lumvane::test::Sandbox sandbox;
#ifdef LUMVANE_BENCH_ON_DESKTOP
    const lumvane::test::VirtualDesktop desktop;
#endif
    const auto application = lumvane::test::makeApplication(argc, argv);
    return lumvane::bench::run(argc, argv);
}
