/*
 * Checks the script that reports an agent's state to the runtime, and the settings that make
 * Claude Code call it. The first tests look at installing the script and at adding the settings to
 * a command line without harming the rest of it. The later ones take the hook commands out of
 * those same settings, run them in a real terminal of the runtime, and wait for the phase that
 * each should cause.
 */
#include "core/link/StatusHook.h"

#include "base/Files.h"
#include "base/ShellWords.h"
#include "base/Subprocess.h"
#include "support/RuntimeFixture.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(StatusHookTest, InstallsOnlyWhenTheScriptDiffers)
{
    const QString file = StatusHook::install(StatusHook::path());
    ASSERT_TRUE(Files::isExecutable(file));
    // The missing execute bit works as a marker: it stays missing if the script is left alone, and
    // returns once one added space makes the contents differ.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(Files::isExecutable(StatusHook::install(file)));
    Files::append(file, " ");
    EXPECT_TRUE(Files::isExecutable(StatusHook::install(file)));
}

TEST(StatusHookTest, AddsItsSettingsToClaudeCodeOnly)
{
    const QString settings = " --settings " + ShellWords::quote(StatusHook::claudeSettings("/h"));
    // A line that starts Claude is put together again with single spaces and the settings right
    // after the program. Other lines come back untouched, double spaces included. A path in an
    // assignment after "env" is not the program.
    const std::pair<QString, QString> cases[] = {
        {"claude", "claude" + settings},
        {" FOO='a b'  /opt/claude \t --resume x ", "FOO='a b' /opt/claude" + settings + " --resume x"},
        {"env TOOL=/x/claude '/my tools/claude'", "env TOOL=/x/claude '/my tools/claude'" + settings},
        {" codex  claude", " codex  claude"},
        {"claude-code", "claude-code"},
        {"", ""},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(StatusHook::adding(line, "/h"), expected);
}

TEST(StatusHookTest, ATaskArrivesByteForByte)
{
    // 34 characters repeated 2000 times make 68,000, with quotes, tabs, a backslash, a carriage
    // return and a dollar sign that the shell must not touch.
    const QString task = QString("Fix  it's \"bug\":\n\n\tif (a\\b)\r\n  $x\n").repeated(2000);
    // The settings option and its value are the first two arguments, so the task is the third.
    const QString claude = scriptProgram("claude", R"(printf %s "$3")");
    const QString line = StatusHook::adding(ShellWords::join({claude, task}), "/it's here");
    EXPECT_TRUE(Subprocess::run("/bin/sh", {"-c", line}).stdout == task);
}

// Shell commands that fire the installed hooks as Claude Code does, without a controlling terminal.
class Hooks {
public:
    explicit Hooks(const QString& folder)
        : m_events((*Json::parse(StatusHook::claudeSettings(StatusHook::install(folder + "/status")).toUtf8()))
                       .toObject()
                       .value("hooks"))
    {
    }

    QString firing(const char* event, int entry, const QString& input = R"({"session_id" : "ab-12"})") const
    {
        // A new session has no controlling terminal, and -w waits for the hook to end, so hooks
        // fire in the order written. The closing semicolon lets calls be strung together.
        return "echo " + ShellWords::quote(input) + " | setsid -w sh -c "
            + ShellWords::quote(m_events[event][entry]["hooks"][0]["command"].toString()) + "; ";
    }

private:
    QJsonValue m_events;
};

TEST(StatusHookTest, ItsCommandsReportToTheRuntimeFromAnyFolder)
{
    RuntimeFixture runtime;
    const Hooks hooks(inHome("Ada's $HOME"));
    // Each "read" holds the script until input arrives, so the question phase can be seen before
    // the tool hook replaces it, and the terminal is still alive for the last check.
    const QString address = runtime.run(hooks.firing("SessionStart", 0) + hooks.firing("Notification", 1)
                                        + "read answer; " + hooks.firing("PreToolUse", 0) + "read more");

    ASSERT_TRUE(runtime.waitForPhase(address, {AgentPhase::needs, AgentPhase::question}));
    await(runtime.store.send(address, "yes", true));
    ASSERT_TRUE(runtime.waitForPhase(address, AgentPhase::working));
    EXPECT_EQ(runtime.store.terminal(address)->status,
              (AgentStatus{.state = AgentStatus::State::working, .app = "claude-code"}));
}

TEST(StatusHookTest, AskingForTheQuestionToolReportsAQuestion)
{
    RuntimeFixture runtime;
    const Hooks hooks(inHome("hooks"));
    // The same hook entry fires for both tools; the tool's name in its input alone decides between
    // a question and a permission.
    const auto asking = [&](const QString& tool) {
        return hooks.firing("PermissionRequest", 0, R"({"session_id":"ab-12","tool_name":")" + tool + R"("})");
    };
    const QString address =
        runtime.run(asking("AskUserQuestion") + "read answer; " + asking("Bash") + "read more; " + "exec cat");

    ASSERT_TRUE(runtime.waitForPhase(address, {AgentPhase::needs, AgentPhase::question}));
    await(runtime.store.send(address, "Red", true));
    EXPECT_TRUE(runtime.waitForPhase(address, {AgentPhase::needs, AgentPhase::permission}));
}

} // namespace
} // namespace lumvane::test
