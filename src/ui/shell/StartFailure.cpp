/*
 * Shows the reason in a one-button window and runs the event loop itself, so a QApplication must
 * already exist when it is called.
 */
#include "ui/shell/StartFailure.h"

#include "ui/kit/Kit.h"

#include <QApplication>

namespace lumvane {

void showStartFailure(const QString& reason)
{
    // The lambdas below hold this local by reference; that works because exec() returns before the
    // window is destroyed.
    QWidget window;
    window.setWindowTitle("Lumvane");
    setContent(
        &window,
        Column{
            make<Text>("Lumvane can't start", TextStyle::heading),
            make<Text>(reason).muted().lineSpacing(2).selectable(),
            Row{make<Button>("Quit", [&window] { window.close(); }).primary().byDefault()}.alignRight().fillWidth(),
        }
            .spacing(Space::group)
            .padding(Space::sections)
            .fixedWidth(420));
    Shortcuts::action(Command::quit, "Quit Lumvane", &window, [&window] { window.close(); });
    window.show();
    QApplication::exec();
}

} // namespace lumvane
