#include "e2e/VirtualDesktop.h"
#include "support/Sandbox.h"
#include "support/ui/TestApplication.h"

#include <QGuiApplication>
#include <QStyleHints>

int main(int argc, char** argv)
{
    lumvane::test::Sandbox sandbox;
    const lumvane::test::VirtualDesktop desktop;
    const auto application = lumvane::test::makeApplication(argc, argv);
    // The X server stamps each half of a double click when it gets to it, which on a loaded machine can be far apart.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1500);
    return sandbox.runTests(argc, argv);
}
