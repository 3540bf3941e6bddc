/*
 * Checks how a filled-in form turns into a start request, and when a stored API key goes along
 * with it. The first tests work on plain NewAgentForm values and need neither a window nor a
 * runtime. The others open a NewAgentSheet over an app whose private keyring holds one key
 * labelled "work", which the settings name as the chosen one. They press keys and buttons, then
 * read the result from the terminal, the list of agents or the stored label.
 */
#include "ui/start/NewAgentSheet.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "ui/shell/Parts.h"

#include "base/Settings.h"
#include "core/cloud/APIKeys.h"
#include "support/PrivateBus.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/start/NewAgentForm.h"

#include <QTest>

namespace lumvane::test {
namespace {

const QString warning = "Name the key after its variable, like ANTHROPIC_API_KEY, to use it with this tool.";

TEST(NewAgentForm, MakesTheRequest)
{
    // Each pair is a form and the request it must give. The shell drops the worktree, and so does
    // a machine, which also ignores the local folder and takes its cwd from remoteFolder alone. A
    // custom command is split as a shell would, so "A=1 aider 'b c'" gives three arguments.
    const std::pair<NewAgentForm, NewAgent> cases[]{
        {{.name = "api", .folder = "/src", .worktree = true},
         {.argv = {"claude"}, .name = "api", .worktree = true, .cwd = "/src"}},
        {{.tool = StartTool::shell(), .folder = "/src", .worktree = true}, {.name = "shell", .cwd = "/src"}},
        {{.tool = {"template:review"}, .folder = "/src"}, {.argv = {"review"}, .cwd = "/src"}},
        {{.tool = StartTool::custom(), .command = "A=1 aider 'b c'", .folder = "/src"},
         {.argv = {"A=1", "aider", "b c"}, .cwd = "/src"}},
        {{.folder = "/src", .worktree = true, .machine = "box"}, {.argv = {"claude"}, .machine = "box"}},
        {{.machine = "box", .remoteFolder = "/srv"}, {.argv = {"claude"}, .cwd = "/srv", .machine = "box"}},
    };
    for (const auto& [form, request] : cases)
        EXPECT_EQ(form.request(), request) << form.tool.id << " on " << form.machine;
}

// Only spaces and tabs leave the command blank, of any width; any other character is something to run.
TEST(NewAgentForm, WantsACommandThatIsNotOnlySpacesAndTabs)
{
    const std::pair<QString, bool> cases[]{
        {"", false}, {" \t ", false}, {"\u00A0\u3000", false}, {"\n", true}, {" aider ", true},
    };
    for (const auto& [command, complete] : cases)
        EXPECT_EQ((NewAgentForm{.tool = StartTool::custom(), .command = command}).isComplete(), complete) << command;
    EXPECT_TRUE(NewAgentForm{}.isComplete());
}

TEST(NewAgentForm, GivesAKeyOnlyToAProgramOnThisComputer)
{
    // The command names claude in every form, but only the custom tool reads it: there FOO=1 and
    // the path are passed over to find the program.
    const auto with = [](const QString& tool, const QString& label, const QString& machine = {}) {
        return NewAgentForm{.tool = {tool},
                            .command = "FOO=1 /opt/bin/claude --model x",
                            .machine = machine,
                            .keyLabels = {label},
                            .keyLabel = label};
    };
    EXPECT_EQ(with("custom", "work").keyVariable(), "ANTHROPIC_API_KEY");
    // A label that is itself a variable's name wins over the variable that the tool would get.
    EXPECT_EQ(with("claude", "OPENAI_API_KEY").keyVariable(), "OPENAI_API_KEY");
    EXPECT_TRUE(with("claude", "work").handsOverKey());
    for (const auto& form : {with("shell", "work"), with("template:x", "work"), with("claude", "work", "box")})
        EXPECT_FALSE(form.handsOverKey()) << form.tool.id;
}

struct StartingWithAKey : testing::Test {
    StartingWithAKey()
    {
        bus.startKeyring();
        await(cloud::APIKeys::add("work", "sk-secret"));
        settings().selectedAPIKeyLabel.setValue("work");
        // The full stop closes the key, so a missing one would print "key: ." and not match. The
        // cat keeps the agent running.
        scriptProgram("claude", "echo \"key: $ANTHROPIC_API_KEY.\"; exec cat");
        app.emplace();
    }

    // The pointer turns null once the sheet is deleted, which is how a test sees that it has gone.
    QPointer<NewAgentSheet> open()
    {
        auto* sheet = new NewAgentSheet(Parts::newAgent(app->model));
        sheet->open(screen->window());
        return sheet;
    }

    PrivateBus bus;
    // Optional, so that the constructor can build it last, after the keyring, the setting and the
    // script are in place.
    std::optional<AppFixture> app;
    std::optional<Screen> screen{std::in_place, make<View>().fill()};
};

TEST_F(StartingWithAKey, AHastyDoubleReturnStartsOneAgentThatHasIt)
{
    const auto sheet = open();
    QTest::keyClick(sheet, Qt::Key_Return);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !sheet; }));
    EXPECT_TRUE(app->waitForScreen(app->model.navigation().selectedTerminal().value().address, "key: sk-secret."));
    EXPECT_EQ(app->model.runtime().agents().size(), 1);
}

TEST_F(StartingWithAKey, AKeyWithoutAVariableStartsNothing)
{
    app->model.starter().newSessionTool = "opencode";
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->shows(warning); }));
    screen->click("Start");
    // Counts whole texts equal to the warning, so the constant must match the sheet's wording
    // exactly.
    EXPECT_EQ(screen->texts().count(warning), 2);
    saveScreenshots(screen->window(), "new-agent-key");
    EXPECT_TRUE(screen->get("Start")->isEnabled());
    EXPECT_TRUE(app->model.runtime().agents().isEmpty());

    screen->click("Tool");
    Screen::choose("Other command");
    screen->type("aider --model sonnet", "  ");
    EXPECT_FALSE(screen->get("Start")->isEnabled());
}

TEST_F(StartingWithAKey, TheChoiceOutlastsAnAbsentKeyringButNotItsKey)
{
    const auto openAndClose = [&] {
        const auto sheet = open();
        await(attempt(cloud::APIKeys::labels())); // Answered after the sheet's own question.
        settle();
        sheet->dismiss();
    };
    // With no keyring to answer, nothing shows that the key is gone, so the choice stays. Below, a
    // running keyring answers without the label, and the choice is cleared.
    bus.stopKeyring();
    openAndClose();
    EXPECT_EQ(settings().selectedAPIKeyLabel(), "work");

    bus.startKeyring();
    await(cloud::APIKeys::remove("work"));
    openAndClose();
    EXPECT_EQ(settings().selectedAPIKeyLabel(), "");
}

} // namespace
} // namespace lumvane::test
