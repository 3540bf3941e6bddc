/*
 * Runs the application and its hooks against a home folder that starts out readable by others, and
 * checks that nothing in it stays open to them. Each feature is stopped halfway, while its request
 * or message lies on disk, checked, and then carried through to its answer. The parts share one
 * window and one list of messages, so their order matters.
 */
#include "e2e/RealWindow.h"

#include "app/approvals/ApprovalStore.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "app/tools/ToolsStore.h"
#include "base/LumvaneHome.h"
#include "core/hooks/HookRun.h"
#include "core/hooks/Messages.h"
#include "support/app/SampleWorld.h"
#include "support/app/ScriptedTranscript.h"

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>

namespace lumvane::test {
namespace {

// Approvals, messages both ways and a side chat, in one run, with the usual umask for everything that it starts.
TEST(HomeFolder, WhatTheApplicationAndItsHooksWriteIsTheUsersAlone)
{
    const mode_t usual = ::umask(022);
    // The umask belongs to the whole process, so it is put back however the test ends, also after
    // a failed assertion; later tests would inherit it otherwise.
    const auto restore = qScopeGuard([=] { ::umask(usual); });
    // As an older version left it.
    ::mkdir(QFile::encodeName(LumvaneHome::url()).constData(), 0755);
    // With umask 022 a file created as 0666 ends up 0644, readable by everyone. A hook has to
    // narrow its files itself to pass.
    const QString hook = "umask 022; ";

    // The worktrees hold the user's checkouts, whose modes are git's.
    const auto exposed = [] {
        QStringList open = openToOthers(LumvaneHome::url());
        // The prefix ends in a slash, so only what lies inside the worktrees is left out; the
        // folder itself is still checked.
        open.removeIf([](const QString& entry) { return entry.startsWith(LumvaneHome::path("worktrees") + u'/'); });
        return open;
    };

    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);

    await(model.approvals().setEnabled(true));
    // The hook needs someone listening before it asks.
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    const QByteArray request = R"({"session_id":")" + world.outsideWaiting.toUtf8()
        + R"(","tool_name":"Bash","tool_input":{"command":"export TOKEN=secret; make deploy"}})";
    // Not awaited yet: the hook runs on until the request is answered below, which leaves time to
    // look at the files.
    auto asked = runHook(hook + Approvals::scriptURL(), request);
    ASSERT_TRUE(window.comesToShow("export TOKEN=secret; make deploy"));
    EXPECT_EQ(exposed(), QStringList()) << "while the request waits, with the tool's whole input";
    window.hover("Allow");
    ASSERT_TRUE(waitUntil([&] { return window.get("Allow")->isEnabled(); }));
    window.click("Allow");
    EXPECT_TRUE(await(std::move(asked)).stdout.contains(R"("behavior":"allow")"));

    await(model.local().connect());
    const ClaudeSession session = model.local().session(world.outsideWorking).value();
    const ScriptedTranscript transcript(session);
    transcript.agent("The cache is migrated.");
    model.navigation().open(session);
    window.click("Message " + model.tools().title(session));
    window.type("Keep the old keys for a week");
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return !model.local().messages().isEmpty(); }));
    EXPECT_EQ(exposed(), QStringList()) << "while the message waits in its inbox";
    const QString script = Messages::scriptURL() + ' ';
    const QByteArray input = R"({"session_id":")" + world.outsideWorking.toUtf8() + R"(","cwd":"/src"})";
    // The Stop hook hands the waiting message to the session through its output.
    EXPECT_TRUE(await(runHook(hook + script + "hook Stop", input)).stdout.contains("Keep the old keys"));
    await(runHook(hook + "CLAUDE_CODE_SESSION_ID=" + world.outsideWorking + ' ' + script + "send you Done"));
    // Codex's sessions are recorded by the hook that Codex itself runs.
    QFile::copy("/bin/dash", inHome("codex"));
    // A session of its own: the side chat below asks the session it is opened on, by that session's tool.
    const QByteArray codexInput = R"({"session_id":"c0dex000-0000-4000-8000-000000000001","cwd":"/src"})";
    await(Subprocess::runAsync(inHome("codex"),
                               {"-c", hook + "echo '" + codexInput + "' | " + script + "hook SessionStart codex"}));
    // The list already holds the message sent above, so last() has something to return while the
    // reply is on its way.
    ASSERT_TRUE(waitUntil([&] { return model.local().messages().last().body == "Done"; }));

    // Stands in for the tool: it reads its input to the end and prints one finished result.
    scriptProgram("claude", R"(cat > /dev/null
echo '{"type":"result","result":"Until next Friday.","session_id":"f1"}')");
    window.press(Command::sideChat);
    window.click("Ask a side question");
    window.type("How long is a week?");
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("Until next Friday."));

    EXPECT_EQ(exposed(), QStringList());
    // Shows that every feature did write here, so the check above wasn't passed by an empty
    // folder. Other entries are allowed.
    EXPECT_THAT(Files::list(LumvaneHome::url()),
                testing::IsSupersetOf({"approvals", "bin", "codex-sessions", "messages", "side-chats"}));
}

} // namespace
} // namespace lumvane::test
