// Shows every widget and all art. With LUMVANE_TEST_SHOTS it saves pictures of its pages and ends; to look at it
// live, name a display in LUMVANE_TEST_DISPLAY.

#include "gallery/Pages.h"
#include "support/ui/Screen.h"
#include "support/ui/TestApplication.h"
#include "ui/kit/Kit.h"

using namespace lumvane;

namespace {

// A page with the names of all gallery pages at its side and the chosen one as its body. The index
// in the shared value links them: a click on a name sets it, and the title and the body follow.
class Gallery : public Page {
public:
    Gallery()
    {
        const Live<int> shown;
        const Live<double> width(180);
        Column names{make<SectionLabel>("Gallery").padding(10, 8)};
        // Each lambda copies the index as it is at that moment, so the increment below doesn't
        // reach the rows already made.
        for (int index = 0; const gallery::Entry& entry : gallery::pages()) {
            names.add(
                make<PageCardRow>([=] { return *shown == index; }, make<Text>(entry.name), [=] { shown.set(index); }));
            ++index;
        }
        title([=] { return gallery::pages()[*shown].name; }, "Every part of the kit");
        actions({
            make<HeaderButton>("Changes", HeaderIcon::changes)
                .help("What it changed in its folder")
                .keys(Command::changes),
            make<HeaderButton>("Appearance", HeaderIcon::again, [] { Theme::setDark(!Theme::isDark()); }).titled(),
            make<HeaderButton>("Stop", HeaderIcon::stop).titled().enabledWhen(false),
        });
        body(make<Switcher>(shown, [](int index) { return gallery::pages()[index].build(); }));
        side(make<SideColumn>(names.spacing(2).padding(8).fill().fillColor(Theme::bar), width, 140, 320));
    }
};

void savePictures(const test::Screen& screen)
{
    for (const gallery::Entry& entry : gallery::pages()) {
        screen.click(entry.name);
        test::saveScreenshots(screen.window(), entry.name);
    }
    // The loop above ended on the last page, so the one with the buttons is opened again.
    screen.click("Sheets");
    for (const QString name : {"Form", "Alert", "Filter", "Popover"}) {
        screen.click(name);
        test::saveScreenshots(screen.window(), name);
        // Closes what was opened, so that the next click reaches the page.
        screen.press(Qt::Key_Escape);
    }
    screen.click("Menu");
    // An open menu is a window of its own, so it isn't taken from the screen's window.
    test::saveScreenshots(QApplication::activePopupWidget(), "Menu");
}

} // namespace

int main(int argc, char** argv)
{
    // Read before the sandbox is set up and written back after it, so the caller's scale holds
    // whatever the sandbox does to it. It has to be in place before the application is made, since
    // Qt reads it then.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    const test::Sandbox sandbox;
    qputenv("QT_SCALE_FACTOR", scale.isEmpty() ? "1" : scale);
    const auto application = test::makeApplication(argc, argv);
    const test::Screen screen(make<Gallery>(), {1000, 760});
    if (qEnvironmentVariableIsEmpty("LUMVANE_TEST_SHOTS"))
        return QApplication::exec();
    savePictures(screen);
    return 0;
}
