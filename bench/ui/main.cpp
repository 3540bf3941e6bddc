#include "support/Bench.h"
#include "support/Sandbox.h"
#include "support/ui/TestApplication.h"

int main(int argc, char** argv)
{
    const lumvane::test::Sandbox sandbox;
    const auto application = lumvane::test::makeApplication(argc, argv);
    return lumvane::bench::run(argc, argv);
}
