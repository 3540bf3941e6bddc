/*
 * Runs the installed hook script against Approvals, which talk to each other through files. A hook
 * that finds someone listening writes its question into the pending folder and waits; pending()
 * lists it, answer() puts a file into the answers folder, and the hook prints the matching reply.
 * Other tests write question files by hand to pin down which are kept, how they are ordered and
 * what the user gets to see.
 */
#include "core/hooks/Approvals.h"
#include "base/Dates.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "core/hooks/HookRun.h"

#include <unistd.h>

namespace lumvane::test {
namespace {

// The JSON holds two backslashes, which decode to one. A shell's echo or printf could swallow \c
// or %s on the way, so the shown command must still have both.
const QByteArray question = R"({"session_id":"s","tool_name":"Bash","tool_input":{"command":"echo \\c %s"}})";

// The returned task runs while the test answers it. A test that expects a question has to call
// listen() first, or the hook leaves at once.
Task<Subprocess::Output> ask(const QByteArray& input = question, CancelToken token = {})
{
    return runHook("exec " + Approvals::installScript(), input, token);
}

// An empty list means that neither a question nor an answer stayed behind.
QStringList leftovers()
{
    return Files::list(Approvals::pendingURL()) + Files::list(Approvals::answersURL());
}

// Polls until the hook's question can be read; before that there is no id to answer.
bool asked()
{
    return waitUntil([] { return !Approvals::pending().isEmpty(); });
}

TEST(Approvals, TheAnswerBecomesTheHooksReply)
{
    // %1 takes the decision. For ask nothing is printed, which leaves the agent to its own prompt.
    const QString reply = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":%1}})"
                          "\n";
    const std::pair<Approvals::Answer, QString> cases[] = {
        {Approvals::Answer::allow, reply.arg(R"({"behavior":"allow"})")},
        {Approvals::Answer::deny, reply.arg(R"({"behavior":"deny","message":"Denied in Lumvane."})")},
        {Approvals::Answer::ask, ""},
    };
    for (const auto& [answer, printed] : cases) {
        Approvals::listen();
        auto hook = ask();
        ASSERT_TRUE(asked());
        EXPECT_EQ(Approvals::pending().first().detail, R"(echo \c %s)");
        Approvals::answer(Approvals::pending().first().id, answer);
        EXPECT_EQ(await(std::move(hook)), (Subprocess::Output{0, printed, ""}));
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST(Approvals, TheHookLeavesWhenNobodyCanAnswer)
{
    // Nobody has called listen() yet, so the hook exits without output and doesn't even create the
    // folder.
    EXPECT_EQ(await(ask()), Subprocess::Output());
    EXPECT_FALSE(Files::exists(Approvals::directory()));

    Approvals::listen();
    // Even with a listener, a question from this tool isn't held.
    EXPECT_EQ(await(ask(R"({"tool_name": "ExitPlanMode"})")), Subprocess::Output());

    auto abandoned = ask();
    ASSERT_TRUE(asked());
    // Ending the listening must also release a hook that is already waiting.
    Approvals::stopListening();
    EXPECT_EQ(await(std::move(abandoned)), Subprocess::Output());

    Approvals::listen();
    // With an mv that fails, the question can't get its final name. The hook has to give up within
    // the 8 seconds and clear away what it wrote.
    scriptProgram("mv", "exit 1");
    EXPECT_EQ(await(ask(), 8s), Subprocess::Output()) << "its question could never be shown";
    EXPECT_EQ(leftovers(), QStringList());
}

TEST(Approvals, AnAnswerThatCantBeMovedInStaysAsItsDraft)
{
    // A folder that isn't empty can't be replaced by a file, so the last step of answer() fails
    // after the draft has been written.
    Files::makeFolder(Approvals::answersURL() + "/q1/in-the-way");
    EXPECT_THROW(Approvals::answer("q1", Approvals::Answer::allow), Failure);
    EXPECT_EQ(Files::read(Approvals::answersURL() + "/.q1.tmp"), "allow");
}

TEST(Approvals, AStoppedHookRemovesItsQuestion)
{
    Approvals::listen();
    const CancelToken token;
    auto hook = ask(question, token);
    ASSERT_TRUE(asked());
    // The hook was given a copy of the token, and cancelling this one still reaches it.
    token.cancel();
    EXPECT_THROW(await(std::move(hook)), Cancelled);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST(Approvals, KnowsTheTerminalOfTheAgentThatWaits)
{
    Approvals::listen();
    const QString script = Approvals::installScript();
    // The two variables in the hook's environment become terminal and runtimeSession; without them
    // both are nullopt. The hooks race each other, so the comparison ignores order.
    auto inTerminal = runHook("QX_TERMINAL_ID=t5 QX_SESSION=work exec " + script, question);
    auto elsewhere = runHook("exec " + script, question);
    ASSERT_TRUE(waitUntil([] { return Approvals::pending().size() == 2; }));

    QList<std::pair<std::optional<QString>, std::optional<QString>>> found;
    for (const auto& request : Approvals::pending())
        found << std::pair(request.terminal, request.runtimeSession);
    EXPECT_THAT(found,
                testing::UnorderedElementsAre(std::pair(std::optional<QString>("t5"), std::optional<QString>("work")),
                                              std::pair(std::nullopt, std::nullopt)));
    // Both hooks need an answer, or the awaits below would wait on a question still open.
    for (const auto& request : Approvals::pending())
        Approvals::answer(request.id, Approvals::Answer::ask);
    await(std::move(inTerminal));
    await(std::move(elsewhere));
}

TEST(Approvals, TheQuestionIsTheUsersAlone)
{
    Approvals::listen();
    // A umask of 022 lets others read new files, so the script can't rely on the mode it inherits.
    auto hook = runHook("umask 022; exec " + Approvals::installScript(), question);
    ASSERT_TRUE(asked());
    EXPECT_EQ(openToOthers(LumvaneHome::url()), QStringList());
    Approvals::answer(Approvals::pending().first().id, Approvals::Answer::ask);
    await(std::move(hook));
}

TEST(Approvals, QuestionsWhoseHookIsGoneAreRemoved)
{
    const qint64 now = Dates::now().toSecsSinceEpoch();
    const QString alive = QString::number(::getpid());
    const QString gone = "4999999"; // above the kernel's greatest pid
    // A hook's id is the second it asked and its pid, joined by a hyphen; pending() can tell from
    // it whether the hook still lives.
    const auto hookID = [&](qint64 age, const QString& pid) { return QString::number(now - age) + '-' + pid; };
    // Each row holds the file name, the age, the JSON members and whether the file survives. A
    // dead pid removes questions, drafts and unreadable files alike. Age beyond the hold removes
    // one even with a live pid, since pids are used again. "by-hand" names no pid to check and
    // stays.
    const std::tuple<QString, qint64, QByteArray, bool> files[] = {
        {hookID(1, alive) + ".json", 1, R"("tool_name":"Waiting")", true},
        {hookID(1, gone) + ".json", 1, R"("tool_name":"Killed")", false},
        {hookID(Approvals::holdSeconds + 1, alive) + ".json", Approvals::holdSeconds + 1,
         R"("tool_name":"PastTheHoldThoughItsPidIsInUse")", false},
        {'.' + hookID(1, gone) + ".tmp", 1, R"("tool_name":"KilledWhileWriting")", false},
        {hookID(2, gone) + ".json", 1, R"("tool_name":1)", false},
        {"by-hand.json", 1, R"("tool_name":"ByHand")", true},
    };
    for (const auto& [name, age, members, kept] : files) {
        const QByteArray at = QByteArray::number(now - age);
        Files::write(Paths::join(Approvals::pendingURL(), name), "{" + members + R"(,"lumvane_at":)" + at + "}");
    }

    // pending() does the removing, so the files can be checked only after this call.
    EXPECT_EQ(Lists::mapped(Approvals::pending(), &Approvals::Request::tool), (QStringList{"Waiting", "ByHand"}));
    for (const auto& [name, age, members, kept] : files)
        EXPECT_EQ(Files::exists(Paths::join(Approvals::pendingURL(), name)), kept) << name;
}

TEST(Approvals, ListsOldestFirstWithoutStaleOrBrokenFiles)
{
    const auto write = [](const QString& id, int age, const QByteArray& members) {
        const QByteArray at = QByteArray::number(Dates::now().toSecsSinceEpoch() - age);
        Files::write(Approvals::pendingURL() + "/" + id + ".json", "{" + members + R"(,"lumvane_at":)" + at + "}");
    };
    // An empty command is no summary, so the whole input is shown as indented JSON, with the slash
    // unescaped.
    write("a", 1, R"("tool_name":"X","tool_input":{"command":"","other":"a/b"})");
    // url is preferred to path as the detail, and the rollout name of the transcript marks the
    // agent as codex. Without such a path, as in "a", it is claude.
    write("b", 9, R"("tool_name":"X","transcript_path":"/s/rollout-1.jsonl","tool_input":{"path":"p","url":"u"})");
    // At 700 seconds this one is too old to list, and the next has a tool name that is no text.
    write("stale", 700, R"("tool_name":"X")");
    write("broken", 1, R"("tool_name":1)");

    const auto pending = Approvals::pending();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(std::pair(pending[0].agent, pending[0].detail), std::pair(QString("codex"), QString("u")));
    EXPECT_EQ(pending[1].agent, "claude");
    EXPECT_EQ(pending[1].detail, "{\n  \"command\": \"\",\n  \"other\": \"a/b\"\n}");
}

// Hooks that ask within one second are listed in the order that their files were written, whatever their names.
TEST(Approvals, ListsThoseAskedInOneSecondInTheOrderTheyCame)
{
    const QByteArray at = QByteArray::number(Dates::now().toSecsSinceEpoch());
    const QDateTime written = Dates::now().addSecs(-1);
    // The names are out of alphabetical order on purpose, and 20 ms apart, so sorting by name or
    // by whole seconds would give another list.
    for (const auto& [name, after] : {std::pair("b", 0), std::pair("c", 20), std::pair("a", 40)}) {
        const QString path = Approvals::pendingURL() + "/" + name + ".json";
        Files::write(path, R"({"tool_name":")" + QByteArray(name) + R"(","lumvane_at":)" + at + "}");
        // Qt sets a file's time through an open file only, and reading access is enough.
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::ReadOnly)
                    && file.setFileTime(written.addMSecs(after), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Lists::mapped(Approvals::pending(), &Approvals::Request::tool), (QStringList{"b", "c", "a"}));
}

// Valid JSON nested deeper than the parser takes, and a question that names no tool: the agent asks in its own prompt
// at once, rather than after the hold.
TEST(Approvals, AQuestionThatCantBeShownIsHandedBackAtOnce)
{
    Approvals::listen();
    // Qt's own JSON parser stops at 1024 levels, which 1'100 brackets exceed.
    const QByteArray deep = R"({"tool_name":"Bash","tool_input":{"command":"make","nested":)" + QByteArray(1'100, '[')
        + QByteArray(1'100, ']') + "}}";
    for (const QByteArray& input : {deep, QByteArray(R"({"session_id":"s","tool_input":{}})")}) {
        auto hook = ask(input);
        // asked() would wait in vain, as pending() never lists such a question; so the test looks
        // for the file itself.
        ASSERT_TRUE(waitUntil([] {
            return std::ranges::any_of(Files::list(Approvals::pendingURL()),
                                       [](const QString& name) { return name.endsWith(".json"); });
        }));
        // This call hands the question back, after which the hook must end within 5 seconds.
        EXPECT_EQ(Approvals::pending(), QList<Approvals::Request>());
        EXPECT_EQ(await(std::move(hook), 5s), Subprocess::Output());
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// An input that is no object of fields is shown as it came, read as a command is, rather than as nothing to allow.
TEST(Approvals, AnInputOfNoFieldsIsShownAsItCame)
{
    // A JSON string loses its quotes, an array is indented over several lines, and a number or
    // null appears as written.
    const struct {
        QByteArray input;
        QString shown;
    } cases[] = {
        {R"("rm -rf ~/x")", "rm -rf ~/x"},
        {R"(["bash","-lc","rm -rf ~/x"])", "[\n  \"bash\",\n  \"-lc\",\n  \"rm -rf ~/x\"\n]"},
        {"7", "7"},
        {"null", "null"},
    };
    for (const auto& [input, shown] : cases) {
        const auto request = Approvals::request("1", R"({"tool_name":"X","tool_input":)" + input + "}");
        ASSERT_TRUE(request) << input.toStdString();
        EXPECT_EQ(request->detail, shown) << input.toStdString();
        EXPECT_EQ(request->allowed, (Allowed::Shown{.body = {{.text = shown}}, .command = true}))
            << input.toStdString();
    }
    // An empty text or none has nothing to show.
    for (const QByteArray& empty :
         {QByteArray(R"({"tool_name":"X","tool_input":""})"), QByteArray(R"({"tool_name":"X"})")})
        EXPECT_TRUE(Approvals::request("1", empty)->allowed.isEmpty());
}

TEST(Approvals, DatesAQuestionWithoutItsTimeAtEveryPoll)
{
    const QByteArray asked = QByteArray::number(Dates::now().toSecsSinceEpoch() - 1);
    Files::write(Approvals::pendingURL() + "/dated.json", R"({"tool_name":"Dated","lumvane_at":)" + asked + "}");
    Files::write(Approvals::pendingURL() + "/undated.json", R"({"tool_name":"Undated"})");
    auto known = Approvals::pending();
    ASSERT_EQ(Lists::mapped(known, &Approvals::Request::tool), (QStringList{"Dated", "Undated"}));

    // As if the undated one had been read a while ago and not changed since.
    known[1].at = Dates::now().addSecs(-100);
    const QDateTime before = Dates::now();
    const auto again = Approvals::pending(Approvals::pendingURL(), known);
    ASSERT_EQ(Lists::mapped(again, &Approvals::Request::tool), (QStringList{"Dated", "Undated"}));
    EXPECT_GE(again[1].at, before);
}

TEST(Allowed, AnEditShowsItsChangeBetweenTheLinesThatStay)
{
    // Lines in common get a space, removed ones a minus and added ones a plus. Each run after the
    // first begins with the line break, so the texts joined together read as one diff. file_path
    // becomes the file, and what is left over goes to the fields.
    const Allowed::Shown shown = Allowed::of({{"file_path", "/a"},
                                              {"old_string", "keep\nold\nend"},
                                              {"new_string", "keep\nnew\nmore\nend"},
                                              {"replace_all", false}});
    EXPECT_EQ(shown.file, "/a");
    EXPECT_EQ(shown.fields, QStringList{"replace_all: false"});
    const QList<Allowed::Run> expected{{.text = " keep"},
                                       {.text = "\n-old", .line = Allowed::Line::removed},
                                       {.text = "\n+new\n+more", .line = Allowed::Line::added},
                                       {.text = "\n end"}};
    EXPECT_EQ(shown.body, expected);
    // Each change stays beside the line it replaces: b and B come before the unchanged c, and d
    // and D after it.
    EXPECT_EQ(Lists::mapped(Allowed::change("a\nb\nc\nd", "a\nB\nc\nD"), &Allowed::Run::text),
              (QStringList{" a", "\n-b", "\n+B", "\n c", "\n-d", "\n+D"}));

    // With a list of edits, replace_all belongs to one edit and so follows that edit's change in
    // the body, leaving the common fields empty.
    const Allowed::Shown several = Allowed::of(
        {{"file_path", "/a"},
         {"edits", QJsonArray{QJsonObject{{"old_string", "a"}, {"new_string", "b"}, {"replace_all", true}}}}});
    EXPECT_EQ(several.fields, QStringList());
    EXPECT_EQ(Lists::mapped(several.body, &Allowed::Run::text), (QStringList{"-a", "\n+b", "\nreplace_all: true"}));
}

} // namespace
} // namespace lumvane::test
