#include "app/sessions/SideChatStore.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "base/Subprocess.h"
#include "core/transcripts/Transcripts.h"
#include "platform/Processes.h"
#include "support/RealAgents.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SideChats : public testing::Test {
protected:
    // A store that starts again finds what the one before it saved.
    void restart()
    {
        // The old store goes first and its background work is finished, so its saves are on disk
        // before the next store reads the folder.
        store.reset();
        finishBackgroundWork();
        store.emplace(SideChat::directory(), processEnvironment);
    }
    void SetUp() override { restart(); }

    // Throws if the session has no current chat, so ask or show must come first, also for the
    // helpers that call this.
    SideChat chat() const { return store->current(session.sessionID).value(); }
    QStringList texts() const { return Lists::mapped(chat().messages, &SideChat::Message::text); }
    QString failure() const { return store->failures.value().value(chat().id); }
    bool answered() const
    {
        // An entry in answers stands for a run under way. An empty map says that the runs have
        // ended, not that they went well, so tests look at failure() too.
        return waitUntil([&] { return store->answers.value().isEmpty(); }, 60s);
    }

    // Once the chat as it stands is in its file, where a save still on its way would meet what a test does there.
    bool saved() const
    {
        return waitUntil([&] {
            const auto onDisk = Lists::find(SideChat::all(SideChat::directory()), &SideChat::id, chat().id);
            return onDisk && onDisk->messages == chat().messages && onDisk->copies == chat().copies;
        });
    }

    bool streams(const QString& text) const
    {
        return waitUntil([&] { return store->answers.value().value(chat().id).text.contains(text); }, 60s);
    }

    // Says "Part" at once, and ends its turn when the file "go" is there.
    void installCodex() const
    {
        // cat reads the prompt until the input is closed. The file go stays once written, so later
        // runs end without waiting.
        scriptProgram("codex", R"(echo "$*" > ~/arguments; cat > ~/prompt; echo $$ > ~/pid
echo '{"thread_id":"copy"}'
echo '{"type":"item.completed","item":{"type":"agent_message","text":"Part"}}'
until [ -e ~/go ]; do sleep 0.02; done
echo '{"type":"turn.completed"}')");
    }

    void converseWithRealTool(const QString& tool, const QStringList& arguments, const Regex& reportedID);

    ClaudeSession session{.sessionID = "s1", .tool = "codex"};
    std::optional<SideChatStore> store;
};

TEST_F(SideChats, StreamsThenResumesTheCopyAndSurvivesARestart)
{
    installCodex();
    EXPECT_FALSE(store->ask(" \n", session));
    EXPECT_THAT(store->chats.value(), IsEmpty());

    ASSERT_TRUE(store->ask(" Why? ", session));
    ASSERT_TRUE(streams("Part"));
    EXPECT_FALSE(store->ask("Too soon", session));
    EXPECT_EQ(Files::read(inHome("arguments")), "exec --json -s read-only --skip-git-repo-check fork s1 -\n");
    // The prompt to a new copy has 288 bytes ahead of the question, a length that this line
    // depends on. The later question to the same copy goes alone.
    EXPECT_EQ(Files::read(inHome("prompt"))->mid(288), "\n\nWhy?");
    writeInHome("go", "");
    ASSERT_TRUE(answered());

    restart();
    // The chat is on disk but isn't current right after the start; the question below then goes on
    // in it, as "resume copy" shows.
    EXPECT_FALSE(store->current("s1"));
    store->quote("a\nb", session);
    EXPECT_TRUE(store->shown.value());
    EXPECT_EQ(store->drafts.value().value("s1"), "> a\n> b\n\n");
    store->ask("And?", session);
    ASSERT_TRUE(answered());
    EXPECT_EQ(Files::read(inHome("arguments")), "exec --json -s read-only --skip-git-repo-check resume copy -\n");
    EXPECT_EQ(Files::read(inHome("prompt")), "And?");
    EXPECT_THAT(texts(), ElementsAre("Why?", "Part", "And?", "Part"));
    // Both runs report the same ID, which is kept once.
    EXPECT_THAT(chat().copies, ElementsAre("copy"));
    EXPECT_EQ(failure(), "");

    store->command("", session);
    EXPECT_EQ(chat().title(), "Why?");
    store->command("New", session);
    ASSERT_TRUE(answered());
    EXPECT_THAT(Lists::mapped(store->chatsAbout("s1"), &SideChat::title), ElementsAre("New", "Why?"));
}

TEST_F(SideChats, StoppingKeepsWhatHasComeAndIsNoFailure)
{
    installCodex();
    // Stopped before any text has come, so "Early" has no answer in the list, while the partial
    // text of the second run stays as a message.
    store->ask("Early", session);
    store->stop(chat().id);
    ASSERT_TRUE(answered());
    EXPECT_EQ(failure(), "");

    store->ask("Late", session);
    ASSERT_TRUE(streams("Part"));
    store->stop(chat().id);
    ASSERT_TRUE(answered());
    EXPECT_THAT(texts(), ElementsAre("Early", "Late", "Part"));
    EXPECT_EQ(failure(), "");
}

TEST_F(SideChats, TheToolEndsWithTheStore)
{
    installCodex();
    store->ask("Why?", session);
    ASSERT_TRUE(streams("Part"));
    const int pid = Files::read(inHome("pid"))->trimmed().toInt();
    // No go file was written, so the script would loop on; it ends because its store is destroyed.
    restart();
    EXPECT_TRUE(waitUntil([&] { return !Processes::isAlive(pid); }));
    settle();
    EXPECT_EQ(store->chats.value().at(0).title(), "Why?");
}

TEST_F(SideChats, ShowsFailuresAndLosesNoMessage)
{
    store->ask("One", session);
    ASSERT_TRUE(answered());
    EXPECT_EQ(failure(), "Codex isn't installed on this computer.");

    // Names its copy but says nothing. The copy is remembered, yet the chat's thread stays unset.
    scriptProgram("codex", R"(echo '{"thread_id":"silent"}')");
    store->ask("Two", session);
    EXPECT_EQ(failure(), "");
    ASSERT_TRUE(answered());
    EXPECT_EQ(failure(), "Codex didn't answer.");
    EXPECT_THAT(chat().copies, ElementsAre("silent"));
    EXPECT_FALSE(chat().thread);

    installCodex();
    writeInHome("go", "");
    ASSERT_TRUE(saved());
    Files::removeTree(SideChat::directory());
    // A plain file where the folder should be makes saving fail. The failure clears without a new
    // question once the file is gone and a retry succeeds.
    Files::write(SideChat::directory(), "in the way");
    store->retryAfter = 10ms;
    store->ask("Three", session);
    EXPECT_EQ(failure(), "") << "a new question clears the chat's failure, also one of saving it";
    ASSERT_TRUE(answered());
    EXPECT_TRUE(waitUntil([&] { return failure().contains("side-chats"); })) << failure();
    EXPECT_THAT(texts(), ElementsAre("One", "Two", "Three", "Part"));

    store->ask("Four", session);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(waitUntil([&] { return !failure().isEmpty(); }));
    Files::remove(SideChat::directory());
    EXPECT_TRUE(waitUntil([&] { return failure().isEmpty(); })) << failure();
    restart();
    store->show(session);
    EXPECT_THAT(texts(), ElementsAre("One", "Two", "Three", "Part", "Four", "Part"));
}

TEST_F(SideChats, AChatThatIsGoneWhenItsRunEndsStaysGone)
{
    store->ask("One", session);
    // Taken now, as chat() has nothing to return once the list is emptied.
    const Uuid id = chat().id;
    store->chats = QList<SideChat>();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(store->failures.value().contains(id)) << "Codex isn't installed";
    EXPECT_THAT(store->chats.value(), IsEmpty());
}

void SideChats::converseWithRealTool(const QString& tool, const QStringList& arguments, const Regex& reportedID)
{
    const auto first =
        Subprocess::run(findProgram(tool, processEnvironment()).value(), arguments, {.cwd = inHome("project")});
    // From here on the fixture's session is the real conversation just made. Its transcript's
    // bytes are kept, to show at the end that the side chat left them unchanged.
    session = {.sessionID = reportedID.capture(first.stdout).value(), .cwd = inHome("project"), .tool = tool};
    const QString transcript = Transcripts::file(session).value();
    const auto original = Files::read(transcript);

    store->ask("What happened?", session);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(texts().last().contains("Scripted reply")) << texts().last();
    EXPECT_EQ(failure(), "");
    const QString fork = chat().thread.value();
    EXPECT_NE(fork, session.sessionID);

    // Codex reports whole messages only, so its partial answer is what it says before it calls a tool.
    const QString partial = session.tool == "codex" ? "On it." : "Tick 1.";
    store->ask(session.tool == "codex" ? "ask" : "slow 20", session);
    ASSERT_TRUE(streams(partial)) << failure();
    EXPECT_FALSE(store->answers.value().value(chat().id).finished);
    store->stop(chat().id);
    ASSERT_TRUE(answered());
    EXPECT_EQ(failure(), "");

    restart();
    store->show(session);
    ASSERT_EQ(texts().size(), 4);
    EXPECT_TRUE(texts().last().startsWith(partial)) << texts().last();
    EXPECT_FALSE(texts().last().contains("Tick 20."));
    EXPECT_THAT(chat().copies, ElementsAre(fork));
    EXPECT_TRUE(Files::read(transcript) == original);

    // The last request holds the original prompt and the first side question, so the fork carried
    // the history and the second run went on in it.
    const QByteArray lastRequest = Files::read(inHome("model-requests.jsonl"))->trimmed().split('\n').last();
    EXPECT_TRUE(lastRequest.contains("original prompt") && lastRequest.contains("What happened?"));
}

TEST_F(SideChats, RealClaudeCode)
{
    WITH_REAL_AGENTS();
    converseWithRealTool("claude", {"-p", "--output-format", "json", "original prompt"},
                         Regex(R"re("session_id":"([^"]+))re"));
}

TEST_F(SideChats, RealCodex)
{
    WITH_REAL_AGENTS();
    converseWithRealTool("codex", {"exec", "--json", "--skip-git-repo-check", "original prompt"},
                         Regex(R"re("thread_id":"([^"]+))re"));
}

} // namespace
} // namespace lumvane::test
