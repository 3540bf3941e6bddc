#include "ui/cloud/RunSessionView.h"
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "support/StandInBackend.h"
#include "support/backend/Wire.h"
#include "support/ui/Screen.h"
#include "ui/kit/TextArea.h"

namespace lumvane::test {
namespace {

const char* const request = "request_machine_session";

// Member order matters: store refers into model, so model must come first, and backend is
// destroyed after both. The computer can be picked only once the sign-in has been awaited.
struct RunSession : testing::Test {
    RunSession()
    {
        backend.use();
        await(store.signIn(StandInBackend::email, StandInBackend::password));
        computer.set(store.computers().first());
    }

    StandInBackend backend;
    AppModel model;
    cloud::CloudStore& store = model.cloud();
    Live<cloud::Computer> computer;
};

TEST_F(RunSession, ShowsEightOpenTasksAndDropsTheLateBoardOfAnotherGoal)
{
    backend.edit([](nlohmann::json& world) {
        for (int number = 1; number <= 10; ++number)
            world["workspaces"][0]["goals"][1]["tasks"].push_back(
                {{"id", backend::newId()}, {"title", "Suite " + std::to_string(number)}, {"status", "open"}});
    });
    settings().runSessionGoal.setValue(store.goals()[1].id.upper());
    const Screen screen(make<RunSessionView>(Parts::cloudPage(model), computer));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Suite 8"); }));
    // Ten open tasks were added and the list stops at eight, so Suite 9 and Suite 10 are cut. A
    // task listed ahead of them would have pushed Suite 8 out.
    EXPECT_FALSE(screen.shows("Suite 9"));
    EXPECT_FALSE(screen.shows("Find the slowest suites"));

    // The first goal's board comes, and that of the goal chosen after it fails.
    const qsizetype before = backend.count("goal_board");
    backend.hold("goal_board");
    screen.click("Ship the new checkout");
    EXPECT_FALSE(screen.shows("Suite 8"));
    // The held request must have reached the backend before the 500 is scripted, so that the
    // failure falls to the next goal's request and not to this one.
    ASSERT_TRUE(waitUntil([&] { return backend.count("goal_board") > before; }));
    backend.answer("goal_board", 500, "{}");
    screen.click("Halve the test time");
    ASSERT_TRUE(waitUntil([&] { return backend.count("goal_board") > before + 1; }));
    backend.release("goal_board");
    // One more board is fetched and awaited after the release, which gives the held reply time to
    // arrive before the screen is checked.
    await(store.board(store.goals().first().id));
    EXPECT_FALSE(screen.shows("Write the migration guide"));
}

TEST_F(RunSession, ShowsTheComputersNameAsItIs)
{
    cloud::Computer named = *computer;
    // U+202E turns the reading direction around and the line feed breaks the line. Both must come
    // out as visible marks instead of taking effect in the heading.
    named.name = QStringLiteral(u"studio\u202E\nx");
    named.online = false;
    computer.set(named);
    const Screen screen(make<RunSessionView>(Parts::cloudPage(model), computer));
    EXPECT_THAT(screen.texts(),
                testing::IsSupersetOf(
                    {QStringLiteral(u"Run a session on studio‹RLO›‹LF›x"),
                     QStringLiteral(u"studio‹RLO›‹LF›x is offline. The session waits until lumvane up runs there.")}))
        << screen.texts().join(" | ").toStdString();
}

TEST_F(RunSession, AsksOnlyForWhatTheComputerOffersAndAFailureKeepsTheNote)
{
    // A random id matches none of the goals, so the page opens with none chosen.
    settings().runSessionGoal.setValue(Uuid::random().upper());
    settings().runSessionRuntime.setValue("gemini_cli");
    const Screen screen(make<RunSessionView>(Parts::cloudPage(model), computer));
    screen.type("Choose a goal above", "Be brief");
    // With no goal chosen this Return must send nothing. The count of 1 further down covers it:
    // two requests there would mean that this press went out too.
    screen.press(Qt::Key_Return);
    screen.click("Halve the test time");
    screen.click("Supervised");

    cloud::Computer changed = *computer;
    // Supervision is withdrawn after it was clicked, so the earlier choice must not reach the
    // request.
    changed.supervises = false;
    changed.online = false;
    computer.set(changed);
    EXPECT_FALSE(screen.shows("Supervised"));
    backend.answer(request, 400, R"({"message": "The queue is full."})");
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen.shows("The queue is full."); }));
    EXPECT_THAT(
        screen.texts(),
        testing::IsSupersetOf({"Be brief", "studio is offline. The session waits until lumvane up runs there."}));
    saveScreenshots(screen.window(), "run-session-failed");

    ASSERT_EQ(backend.count(request), 1);
    const QJsonObject sent = backend.requests(request).first().body;
    EXPECT_EQ(sent["p_runtime"].toString(), "claude_code");
    EXPECT_FALSE(sent["p_supervised"].toBool());
    // The saved tool isn't offered here, so claude_code is sent in its place, but the saved choice
    // itself is left alone.
    EXPECT_EQ(settings().runSessionRuntime(), "gemini_cli");
}

// The goal last run toward is taken up whenever the page comes on screen without one, not only when it is made.
TEST_F(RunSession, TakesUpTheLastGoalEachTimeItComesOnScreen)
{
    RunSessionView& view = make<RunSessionView>(Parts::cloudPage(model), computer);
    const Screen screen(view);
    // Loads started by the first showing must be counted before the mark is taken, since the check
    // below wants exactly one more.
    settle();
    const qsizetype before = backend.count("goal_board");
    settings().runSessionGoal.setValue(store.goals()[1].id.upper());
    view.hide();
    view.show();
    EXPECT_TRUE(waitUntil([&] { return backend.count("goal_board") == before + 1; }));
    EXPECT_TRUE(view.findChild<TextArea*>()->hasFocus());
}

TEST_F(RunSession, ItsMenusOfferComputersAndToolsAsPlainItems)
{
    const Screen screen(make<RunSessionView>(Parts::cloudPage(model), computer));
    const auto offered = [](const QString& menu, const Screen& shown) {
        shown.click(menu);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(open, nullptr) << menu.toStdString();
        // An ASSERT can't be used in a lambda that returns a value, so a menu that failed to open
        // gives an empty list.
        if (!open)
            return QStringList();
        for (const QAction* action : open->actions())
            EXPECT_FALSE(action->isCheckable()) << menu.toStdString() << ": " << action->text().toStdString();
        const QStringList titles = Screen::menuTitles();
        open->close();
        return titles;
    };
    EXPECT_THAT(offered("Where it runs", screen), testing::Contains(computer->name));
    EXPECT_EQ(offered("Which tool runs it", screen), Lists::mapped(computer->runtimes, cloud::Runtimes::label));
}

} // namespace
} // namespace lumvane::test
