#include "support/Sandbox.h"
#include "support/ui/TestApplication.h"

int main(int argc, char** argv)
{
    lumvane::test::Sandbox sandbox;
    const auto application = lumvane::test::makeApplication(argc, argv);
    return sandbox.runTests(argc, argv);
}
