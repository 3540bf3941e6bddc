#include "e2e/VirtualDesktop.h"
#include "support/Sandbox.h"
#include "support/ui/TestApplication.h"

int main(int argc, char** argv)
{
    lumvane::test::Sandbox sandbox;
    const lumvane::test::VirtualDesktop desktop;
    const auto application = lumvane::test::makeApplication(argc, argv);
    return sandbox.runTests(argc, argv);
}
