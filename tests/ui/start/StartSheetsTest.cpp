/*
 * Checks the sheets for adding a machine, reporting a problem and starting a session, and the page
 * for a new session where it shows a machine's name. A sheet is opened over an empty view, and the
 * tests read back its geometry, painted pixels, menu titles and the state of its controls. Two
 * tests reach a machine through a loopback SSH server, whose folder must lead PATH before the
 * runtime fixture or the app is built. Names that hold control characters are stored as they are
 * and must be shown with visible marks in their place.
 */
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "support/LoopbackSshd.h"
#include "support/RuntimeFixture.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"
#include "ui/shell/Parts.h"
#include "ui/start/AddMachineSheet.h"
#include "ui/start/NewAgentSheet.h"
#include "ui/start/NewSessionView.h"
#include "ui/start/ReportProblemSheet.h"

#include <QTest>

namespace lumvane::test {
namespace {

// Measures from the bottom edge of one widget to the top edge of the other, both in the
// coordinates of the window they share. A widget at 20 that is 30 high, above one at 62, gives 62
// - 50 = 12; an overlap gives a negative number.
int gapBetween(const QWidget* above, const QWidget* below)
{
    const QWidget* window = above->window();
    return below->mapTo(window, QPoint()).y() - above->mapTo(window, QPoint(0, above->height())).y();
}

QWidget* lastField(QWidget* sheet)
{
    auto fields = Widgets::descendants<TextField>(sheet);
    // Hidden fields are left out, as they take no place in the layout to measure from. At least
    // one field must remain, since last() may not be called on an empty list.
    fields.removeIf([](const TextField* field) { return !field->isVisible(); });
    return fields.last();
}

// One sheet and the two gaps to measure in it: from the title to the first row, and from the last
// row to the button. Both must equal gap.
struct Spaced {
    // Only creates the sheet; the test opens it over its own window.
    std::function<Sheet*(AppModel&)> open;
    QString title;
    QString firstRow;
    std::function<QWidget*(QWidget*)> lastRow;
    QString button;
    int gap;
};

TEST(StartSheets, SpaceTheirRowsEvenlyFromTitleToButtons)
{
    const QList<Spaced> sheets{
        {[](AppModel& model) { return new AddMachineSheet(model.runtime()); }, "Add a machine",
         "How SSH reaches it: a Host from your SSH config, or user@address. The Lumvane Runtime is installed there "
         "if it is missing.",
         lastField, "Close", 12},
        {[](AppModel& model) { return new ReportProblemSheet(model.cloud()); }, "Report a problem",
         "What happened, and what you expected. The app version and system version are added.",
         [](QWidget* sheet) { return findNamed(sheet, "Send crash reports automatically"); }, "Cancel", 12},
        {[](AppModel& model) { return new NewAgentSheet(Parts::newAgent(model)); }, "New session", "Tool", lastField,
         "Cancel", 14},
    };
    for (const Spaced& spaced : sheets) {
        // Each sheet gets an app and a window of its own, so the front one is surely the sheet of
        // this turn.
        AppFixture app;
        const Screen screen(make<View>().fill());
        spaced.open(app.model)->open(screen.window());
        QWidget* front = frontOf(screen.window());
        saveScreenshots(front, "sheet-" + spaced.title);
        EXPECT_EQ(gapBetween(findNamed(front, spaced.title), findNamed(front, spaced.firstRow)), spaced.gap)
            << spaced.title;
        EXPECT_EQ(gapBetween(spaced.lastRow(front), findNamed(front, spaced.button)), spaced.gap) << spaced.title;
    }
}

TEST(StartSheets, TheReportIsWrittenInsideAFaintLine)
{
    AppFixture app;
    const Screen screen(make<View>().fill());
    (new ReportProblemSheet(app.model.cloud()))->open(screen.window());
    QWidget* editor = findNamed(frontOf(screen.window()), "What happened");
    const QImage image = editor->grab().toImage();
    // Row 6 in the middle column lies inside the line and gives the ground that the line is mixed
    // with; row 0 is the line itself.
    const QColor inside = image.pixelColor(image.width() / 2, 6);
    const QColor line = Theme::muted.resolved();
    // The line is the muted colour at 40 percent over the ground: a channel of 100 over 200 gives
    // 40 + 120 = 160. The tolerance of 3 allows for rounding.
    const auto mixed = [](double over, double under) { return 0.4 * over + 0.6 * under; };
    const QColor edge = image.pixelColor(image.width() / 2, 0);
    EXPECT_NEAR(edge.red(), mixed(line.red(), inside.red()), 3);
    EXPECT_NEAR(edge.green(), mixed(line.green(), inside.green()), 3);
    EXPECT_NEAR(edge.blue(), mixed(line.blue(), inside.blue()), 3);
}

TEST(StartSheets, TheNewSessionFolderMenuShowsALongFolderNameWhole)
{
    settings().newAgentFolder.setValue(inHome("a-folder-whose-name-runs-on-and-on-past-any-menu"));
    AppFixture app;
    const Screen screen(make<View>().fill());
    (new NewAgentSheet(Parts::newAgent(app.model)))->open(screen.window());
    const QWidget* menu = findNamed(frontOf(screen.window()), "Project folder");
    // Two checks are needed: the menu must ask for enough room for the long name, and the layout
    // must then grant all that it asks for.
    EXPECT_GT(menu->sizeHint().width(), 260);
    EXPECT_GE(menu->width(), menu->sizeHint().width());
    saveScreenshots(frontOf(screen.window()), "new-session-sheet-long-folder");
}

// The sheet offers the projects known as it opened, each a plain command that picks it.
TEST(StartSheets, TheNewSessionFolderMenuOffersTheProjectsKnownAsItOpened)
{
    AppFixture app;
    app.model.tools().addProject(inHome("code/app"));
    settings().newAgentFolder.setValue(inHome("code/app"));
    const Screen screen(make<View>().fill());
    (new NewAgentSheet(Parts::newAgent(app.model)))->open(screen.window());
    // Added once the sheet is open, so this project must be missing from the menu below.
    app.model.tools().addProject(inHome("code/later"));
    screen.click("Project folder");
    EXPECT_THAT(Screen::menuTitles(), testing::ElementsAre("app", "Other Folder…"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_FALSE(menu->actions().value(0)->isCheckable());
    screen.press(Qt::Key_Escape);
}

TEST(StartSheets, TheNewSessionFolderMenuShowsAFoldersNameAsItIs)
{
    AppFixture app;
    // U+202E would reverse the text after it and the line feed would break the title, so the menu
    // shows both as marks. Only the last part of the path serves as the title.
    app.model.tools().addProject(inHome(QStringLiteral(u"code/app\u202E\nx")));
    const Screen screen(make<View>().fill());
    (new NewAgentSheet(Parts::newAgent(app.model)))->open(screen.window());
    screen.click("Project folder");
    EXPECT_THAT(Screen::menuTitles(), testing::ElementsAre(QStringLiteral(u"app‹RLO›‹LF›x"), "Other Folder…"));
    screen.press(Qt::Key_Escape);
}

TEST(StartSheets, AMachineIsAddedByItsTargetCutOfSpacesAndTabsAndListedInEvenRows)
{
    const LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    RuntimeFixture runtime;
    const Screen screen(make<View>().fill());
    (new AddMachineSheet(runtime.store))->open(screen.window());
    QWidget* sheet = frontOf(screen.window());
    // Looks the button up at each call, so it can be waited on while the sheet changes.
    const auto canAdd = [&] { return findNamed(sheet, "Add")->isEnabled(); };

    // Only spaces and tabs make a target blank; the runtime judges the rest.
    auto* target = static_cast<QLineEdit*>(findNamed(sheet, "SSH target"));
    screen.type("SSH target", " \t \t");
    EXPECT_FALSE(canAdd());
    // A no-break space counts as a target here, although the command of a new agent treats the
    // same character as blank.
    screen.type("SSH target", QString(QChar(0x00A0)));
    EXPECT_TRUE(waitUntil(canAdd));
    target->clear();

    // The space and tab at the end must be cut off, or the target would not be the one that the
    // server answers to.
    screen.type("SSH target", QString(LoopbackSshd::target) + " \t");
    screen.type("Name (optional)", "one");
    screen.click("Add");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("one"); })) << visibleTexts(sheet).join(" | ").toStdString();
    // The second is named as others may name a computer, and shown marked.
    await(runtime.store.addMachine(LoopbackSshd::target, QStringLiteral(u"two\u202Ex")));
    ASSERT_TRUE(waitUntil([&] { return screen.shows(QStringLiteral(u"two‹RLO›x")); }))
        << visibleTexts(sheet).join(" | ").toStdString();
    saveScreenshots(sheet, "sheet-machines");
    // Searches afresh at each call, because rows come and go with the machines. Each row has one
    // such button, so their number is the number of machines listed.
    const auto removes = [&] {
        return Lists::filtered(Widgets::descendants<QAbstractButton>(sheet), [](const QAbstractButton* button) {
            return button->isVisible() && button->text() == "Remove";
        });
    };
    ASSERT_TRUE(waitUntil([&] { return removes().size() == 2; }));
    // The list lays a new row out after it shows, so the rows are measured once they have settled.
    const auto gap = [&] {
        QList<QWidget*> rows;
        for (QAbstractButton* button : removes())
            rows.append(button->parentWidget());
        // The list may be caught between two states. The 0 never equals the 12 waited for, so the
        // wait simply tries again.
        if (rows.size() != 2)
            return 0;
        const QWidget* window = sheet->window();
        // The order in which widgets are found need not be their order on the screen, and
        // gapBetween needs the upper row first.
        std::sort(rows.begin(), rows.end(), [&](const QWidget* a, const QWidget* b) {
            return a->mapTo(window, QPoint()).y() < b->mapTo(window, QPoint()).y();
        });
        return gapBetween(rows[0], rows[1]);
    };
    // Describes the rows for the failure message only.
    const auto rows = [&] {
        QStringList placed;
        for (const QAbstractButton* button : removes()) {
            QWidget* row = button->parentWidget();
            placed << QString("%1 at %2, %3 high").arg(visibleTexts(row).join(' ')).arg(row->y()).arg(row->height());
        }
        return placed.join("; ").toStdString();
    };
    EXPECT_TRUE(waitUntil([&] { return gap() == 12; })) << gap() << ": " << rows();

    // A second press while the runtime removes the machine asks for nothing more.
    QAbstractButton* remove = removes().first();
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return removes().size() == 1; }));
    await(runtime.store.refreshExtras());
    EXPECT_EQ(runtime.store.machines().size(), 1);
    const auto errors = Widgets::descendants<ErrorLine>(sheet);
    // An error line may exist while it is empty, so its text is what counts. A removal asked for
    // twice could leave a message here even though the count of machines is right.
    EXPECT_TRUE(std::ranges::all_of(errors, [](const ErrorLine* line) { return line->shownText().isEmpty(); }))
        << visibleTexts(sheet).join(" | ").toStdString();
}

TEST(StartSheets, WhereASessionRunsShowsTheMachinesNameAsItIs)
{
    const LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    AppFixture app;
    const QString name = QStringLiteral(u"far\u202Ex");
    const QString shown = QStringLiteral(u"far‹RLO›x");
    // The machine has to exist before the page is built, because a stored name that matches no
    // machine reads as the default.
    await(app.model.runtime().addMachine(LoopbackSshd::target, name));
    settings().newSessionMachine.setValue(name);
    {
        // The inner scope takes this page and its window down before the sheet gets a window of
        // its own.
        const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));
        EXPECT_TRUE(screen.shows(shown)) << screen.texts().join(" | ").toStdString();
    }

    const Screen screen(make<View>().fill());
    (new NewAgentSheet(Parts::newAgent(app.model)))->open(screen.window());
    screen.click("Runs on");
    EXPECT_THAT(Screen::menuTitles(), testing::ElementsAre("This computer", shown));
    // The entry is picked by its marked title, and the folder field must then speak of the chosen
    // machine under that same title.
    Screen::choose(shown);
    const QStringList placeholders =
        Lists::mapped(Widgets::descendants<QLineEdit>(frontOf(screen.window())),
                      [](const QLineEdit* field) { return withoutIsolates(field->placeholderText()); });
    EXPECT_THAT(placeholders, testing::Contains("A folder on " + shown + ". Empty for its home folder."));
}

} // namespace
} // namespace lumvane::test
