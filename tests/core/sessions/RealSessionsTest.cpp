/*
 * Runs real agent programs on the one-word prompt "plan" and checks what is read back from the
 * sessions that they leave. Two agents run in a terminal: their session is found by listing, read,
 * and then ended while the terminal is still polled. The other runs once to its end, and its
 * session is read by the id that it prints. Both paths expect the same conversation.
 */
#include "base/Environment.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "base/Subprocess.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/SessionControl.h"
#include "core/transcripts/SessionTranscript.h"
#include "core/transcripts/Transcripts.h"
#include "support/RealAgents.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

void expectPlanConversation(const ClaudeSession& session)
{
    const auto page = await(SessionTranscript(session).read());
    EXPECT_THAT(Lists::mapped(page.entries, &TranscriptEntry::text), ElementsAre("plan", "On it.", "Done."));
    EXPECT_THAT(Lists::mapped(page.entries, &TranscriptEntry::fromPerson), ElementsAre(true, false, false));
}

void followAndEnd(const QByteArray& command)
{
    TerminalProcess agent("cd ~/project && exec " + command);
    ClaudeSession session;
    const auto answered = [&] {
        agent.output();
        // While the list is empty, value(0) gives a default session instead of reading out of
        // range.
        session = ClaudeSessions::all({}).value(0);
        return session.status == ClaudeSession::Status::idle && Transcripts::lastReply(session) == "Done.";
    };
    ASSERT_TRUE(waitUntil(answered, 90s)) << agent.output().right(2000).toStdString();

    EXPECT_EQ(session.cwd, inHome("project"));
    EXPECT_EQ(session.whereLabel(), "Terminal");
    EXPECT_TRUE(session.name);
    expectPlanConversation(session);
    EXPECT_EQ(await(SessionTranscript(session).read()).plan.value().steps.size(), 3);

    auto ending = SessionControl::end(session, 20s);
    // The wait is longer than the 20s given to end, so an agent that doesn't stop shows up as the
    // failure that end reports and not as a bare timeout here.
    ASSERT_TRUE(waitUntil([&] { return agent.output(), ending.isReady(); }, 30s));
    EXPECT_EQ(failureOf(std::move(ending)), "");
    EXPECT_THAT(ClaudeSessions::all({}), ElementsAre());
}

TEST(RealSessions, ClaudeCode)
{
    WITH_REAL_AGENTS();
    followAndEnd("claude plan");
}

TEST(RealSessions, OpenCode)
{
    WITH_REAL_AGENTS();
    followAndEnd("opencode --prompt plan");
}

TEST(RealSessions, Codex)
{
    WITH_REAL_AGENTS();
    const auto run = Subprocess::run(findProgram("codex", processEnvironment()).value(),
                                     {"exec", "--skip-git-repo-check", "plan"}, {.cwd = inHome("project")});
    // The id is the run of non-blank characters after "session id: " on standard error. Id and
    // tool alone have to be enough to find the transcript, as no process is left.
    const ClaudeSession session{.sessionID = Regex(R"(session id: (\S+))").capture(run.stderr).value(),
                                .tool = "codex"};
    expectPlanConversation(session);
    EXPECT_EQ(Transcripts::lastReply(session), "Done.");
}

} // namespace
} // namespace lumvane::test
