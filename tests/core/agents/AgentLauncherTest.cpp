/*
 * Checks how a request for an agent becomes something the runtime can run: the tool's command
 * line, the run params and the task that is left to be typed. Most tests build a plan and compare
 * its fields, while two of them also run the plan's line through a real shell, because quoting and
 * the handing over of a key show only there. The worktree tests work on real git repositories
 * below the test's home folder. They look at the folder and branch chosen, the commit it starts
 * from and the ignored files that come along.
 */
#include "core/agents/AgentLauncher.h"

#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Subprocess.h"
#include "core/link/RuntimeTerminal.h"
#include "core/link/StatusHook.h"
#include "support/Test.h"

#include <QFile>

namespace lumvane::test {
namespace {

using AgentLauncher::createWorktree;

// No agent name is taken here and "review" is the one template, so argv {"review"} takes the
// template route and other programs do not.
AgentLauncher::Plan planOf(const NewAgent& agent)
{
    return AgentLauncher::plan(agent, {}, {"review"});
}

// What the runtime does with a plan's line.
QString outputOf(const AgentLauncher::Plan& plan)
{
    // Only standard output comes back, so a message counts in these tests only if the line prints
    // it there.
    return Subprocess::run("/bin/sh", {"-c", plan.params["line"].toString()}, {.cwd = plan.params["cwd"].toString()})
        .stdout;
}

QString commit(const QString& repository, const QString& message)
{
    // --allow-empty lets a test move a branch on without touching a file; staged files are still
    // committed.
    git(repository, {"commit", "-q", "--allow-empty", "-m", message});
    return git(repository, {"rev-parse", "HEAD"});
}

TEST(AgentLauncher, BuildsEachToolsCommandLine)
{
    // An option already in argv wins over the requested effort, and a leading FOO=1 is passed over
    // to find the tool. Codex has no "max", so it becomes "xhigh". Claude takes a task that starts
    // with a dash after "--", while gemini gets no such task on its line. An empty task is still
    // an argument, ''.
    const QList<std::pair<NewAgent, QString>> cases{
        {{.argv = {"codex"}, .task = "fix it", .effort = "max"},
         R"(codex -c 'model_reasoning_effort="xhigh"' --no-daemon 'fix it')"},
        {{.argv = {"FOO=1", "/bin/codex", "resume"}}, "FOO=1 /bin/codex --no-daemon resume"},
        {{.argv = {"codex", "--no-daemon", "-cmodel_reasoning_effort=low"}, .effort = "high"},
         "codex --no-daemon -cmodel_reasoning_effort=low"},
        {{.argv = {"claude", "--model", "opus"}, .task = "", .effort = "max"}, "claude --effort max --model opus ''"},
        {{.argv = {"claude", "--effort", "low"}, .effort = "max"}, "claude --effort low"},
        {{.argv = {"claude"}, .task = "- one"}, "claude -- '- one'"},
        {{.argv = {"gemini"}, .task = "hello", .effort = "max"}, "gemini -i hello"},
        {{.argv = {"gemini"}, .task = "--yolo"}, "gemini"},
        {{.argv = {"opencode"}, .task = "hello", .typeTask = true}, "opencode"},
        {{.argv = {"amp"}, .task = "hello"}, "amp"},
    };
    for (const auto& [agent, line] : cases) {
        EXPECT_EQ(AgentLauncher::commandLine(agent), line);
        // A task that the line does not carry must be typed later. "--yolo" for gemini is missing
        // from the line, so it is pending; claude's empty task is not.
        const bool typed = agent.task && !agent.task->isEmpty() && !line.contains(*agent.task);
        EXPECT_EQ(planOf(agent).pendingTask.has_value(), typed) << line;
    }
}

TEST(AgentLauncher, ClaudeCodeGetsItsHooksAndItsTaskByteForByte)
{
    // printf repeats its format for each argument, so the bars show where one argument ends and
    // the next begins.
    scriptProgram("claude", R"(printf '%s|' "$@")");
    // Quotes, $HOME and backticks would change if the shell read them, and the last newline would
    // go if the task passed through a command substitution.
    const QString task = "Fix it's  \"claude\" $HOME `id`\n\n\t- twice \n";
    EXPECT_EQ(outputOf(planOf({.argv = {"claude"}, .task = task})),
              "--settings|" + StatusHook::claudeSettings(StatusHook::path()) + "|" + task + "|");
    EXPECT_TRUE(Files::isExecutable(StatusHook::path()));
}

TEST(AgentLauncher, FillsInTheRunParams)
{
    // With no argv the plan is a plain shell in the home folder. The label is cut to 200
    // characters, but the pending task keeps all 300.
    const auto shell = planOf({.task = QString(300, u'x')});
    EXPECT_EQ(shell.params,
              (QJsonObject{{"name", "shell"},
                           {"labels", QJsonObject{{"lumvane.task", QString(200, u'x')}}},
                           {"no_parent", true},
                           {"cwd", qEnvironmentVariable("HOME")}}));
    EXPECT_EQ(shell.pendingTask, QString(300, u'x'));

    // For another machine the plan holds no local folder and no hook settings. "claude" is taken,
    // so the name becomes "claude-2", and the empty task label leaves lumvane.task out.
    // lumvane.argv keeps the argv without the task.
    const NewAgent remote{.argv = {"/bin/claude"}, .task = "go", .machine = "m1", .taskLabel = ""};
    EXPECT_EQ(AgentLauncher::plan(remote, {"claude"}, {}, AgentLauncher::Size{80, 24}).params,
              (QJsonObject{{"name", "claude-2"},
                           {"labels", QJsonObject{{"lumvane.tool", "claude"}, {"lumvane.argv", R"(["/bin/claude"])"}}},
                           {"no_parent", true},
                           {"line", "/bin/claude go"},
                           {"on", "m1"},
                           {"size", QJsonObject{{"cols", 80}, {"rows", 24}}}}));

    // A template is passed as an argv array instead of a shell line, with the task as its last
    // argument unless it is to be typed.
    const auto fromTemplate = planOf({.argv = {"review"}, .task = "t"});
    EXPECT_EQ(fromTemplate.params["argv"], (QJsonArray{"review", "t"}));
    EXPECT_FALSE(fromTemplate.pendingTask);
    const auto typed = planOf({.argv = {"review"}, .task = "t", .typeTask = true});
    EXPECT_EQ(typed.params["argv"], QJsonArray{"review"});
    EXPECT_EQ(typed.pendingTask, "t");
}

TEST(AgentLauncher, NamesAnAgentPlainlyAndUniquely)
{
    // 28 characters is the most a name keeps before its number. 29 letters are cut to 28, that
    // name is taken, and "-2" is added after the cut.
    const QString longest(28, u'a');
    const QMap<QString, QString> names{{"My Agent.py", "myagent"},
                                       {"Ünïcode Tool", "ncodetool"},
                                       {"", "agent"},
                                       {"codex", "codex-3"},
                                       {longest + "a", longest + "-2"}};
    for (const auto& [wanted, name] : names.asKeyValueRange())
        EXPECT_EQ(AgentLauncher::agentName(wanted, {"codex", "codex-2", longest}), name);
}

TEST(AgentLauncher, ARefusedRequestLeavesNoTrace)
{
    const QString shop = makeRepository("shop");
    const QMap<QString, QString> key{{"KEY", "k"}};
    // A machine that is set counts as another one even when its name is empty. The row with the
    // bad variable name has a usable repository, so the name must be checked before the worktree
    // is made.
    const QList<std::pair<NewAgent, QString>> cases{
        {{.argv = {"claude"}, .machine = "", .secrets = key}, "A saved key stays on this computer"},
        {{.secrets = key}, "A saved key can go to a tool"},
        {{.argv = {"review"}, .secrets = key}, "A saved key can go to a tool"},
        {{.worktree = true, .machine = "m1"}, "A worktree is made on this computer."},
        {{.argv = {"claude"}, .worktree = true, .cwd = shop, .secrets = {{"A\n", "k"}}}, "A\n can't be an environment"},
        {{.argv = {"claude"}, .worktree = true, .cwd = inHome("none")}, "A worktree needs a git repository, and /"},
    };
    // Only the start of each message is compared, since the rest may hold a path.
    for (const auto& [agent, message] : cases)
        EXPECT_EQ(failureOf([&] { planOf(agent); }).left(message.size()), message);
    EXPECT_FALSE(Files::exists(LumvaneHome::url()));
}

TEST(AgentLauncher, AKeyReachesTheAgentButNotTheSetupCommandWhichMayFail)
{
    const QString shop = makeRepository("shop");
    // The setup command prints what it sees of the key and then fails, which covers both halves of
    // the test at once.
    git(shop, {"config", "lumvane.setup", "echo \"setup sees '$KEY'\"; exit 3"});
    const QString key = "s3cret'$(id)\n";
    const auto plan = planOf({.argv = {"printenv", "KEY"}, .worktree = true, .cwd = shop, .secrets = {{"KEY", key}}});

    EXPECT_FALSE(Json::compact(plan.params).contains("s3cret"));
    // Only the owner may read or write the file that carries the key.
    EXPECT_EQ(std::filesystem::status(plan.secretFile->toStdString()).permissions(), std::filesystem::perms(0600));
    const auto labels = plan.params["labels"].toObject();
    EXPECT_TRUE(Files::exists(labels["lumvane.setup"].toString()));
    EXPECT_EQ(labels["lumvane.base"], git(shop, {"rev-parse", "HEAD"}));

    // The key ends in a newline of its own and printenv adds another, so both must be there.
    EXPECT_EQ(outputOf(plan), "setup sees ''\nSetup failed. Starting the agent anyway.\n" + key + "\n");
    EXPECT_EQ(Files::list(LumvaneHome::path("run")), QStringList());
}

TEST(AgentLauncher, ResumesTheSameConversationInTheSamePlace)
{
    const auto resumed = [](const QString& argv) {
        const RuntimeTerminal::Labels labels{
            {"lumvane.argv", argv}, {"lumvane.session", "S"}, {"lumvane.worktree", "/tree"}};
        // The machine comes from the address before the slash, and the worktree label goes before
        // the terminal's own folder.
        return AgentLauncher::resume({.address = "m1/7", .name = "ada", .cwd = "/elsewhere", .labels = labels});
    };
    EXPECT_EQ(resumed(R"(["codex"])"),
              (NewAgent{.argv = {"codex", "resume", "S"}, .name = "ada", .cwd = "/tree", .machine = "m1"}));
    EXPECT_EQ(resumed(R"(["claude"])")->argv, (QStringList{"claude", "--resume", "S"}));
    // An argv that already resumes a conversation keeps it, so "R" is not replaced by the session
    // "S".
    EXPECT_EQ(resumed(R"(["claude","--resume","R"])")->argv, (QStringList{"claude", "--resume", "R"}));
    EXPECT_EQ(resumed(R"(["amp"])")->argv, QStringList{"amp"});
    // Without a list of words in the label there is nothing to start: empty text, an empty list,
    // broken JSON and a number all give no agent.
    for (const char* unusable : {"", "[]", R"(["clau)", "[1]"})
        EXPECT_FALSE(resumed(unusable)) << unusable;
}

TEST(AgentWorktrees, TakeTheFirstFreeFolderAndBranch)
{
    const QString shop = makeRepository("shop");
    Files::makeFolder(shop + "/src/deep");
    // The folder blocks the plain name and the branch blocks number 2, so 3 is the first number
    // free in both.
    Files::makeFolder(LumvaneHome::path("worktrees/shop-claude"));
    git(shop, {"branch", "agent/claude-2"});

    const auto worktree = createWorktree(shop + "/src/deep", "claude");
    EXPECT_EQ(worktree,
              (AgentLauncher::Worktree{LumvaneHome::path("worktrees/shop-claude-3"), "agent/claude-3",
                                       git(shop, {"rev-parse", "HEAD"}), std::nullopt}));
    EXPECT_EQ(git(worktree.dir, {"branch", "--show-current"}), "agent/claude-3");

    // A repository without a commit has nothing to check out, so git's own failure is passed on.
    git(inHome({}), {"init", "-q", "empty"});
    EXPECT_TRUE(failureOf([] { createWorktree(inHome("empty"), "claude"); }).startsWith("git worktree add failed: "));
}

TEST(AgentWorktrees, StartFromOriginOnlyWhenThatAddsToTheCheckout)
{
    const QString origin = makeRepository("origin");
    // The default branch is neither main nor master and has a slash in it, so a guessed name or
    // one cut at its last slash would miss it.
    git(origin, {"branch", "-m", "release/trunk"});
    git(inHome({}), {"clone", "-q", origin, "shop"});
    const QString shop = inHome("shop");
    const QString cloned = git(shop, {"rev-parse", "HEAD"});
    const QString newest = commit(origin, "Upstream");

    // On a branch of its own the checkout is the base, even though origin has a newer commit.
    git(shop, {"switch", "-q", "-c", "feature"});
    EXPECT_EQ(AgentLauncher::worktreeBase(shop), cloned);
    git(shop, {"switch", "-q", "-"});
    // The clone has not fetched since "Upstream" was made, so finding the base has to ask origin.
    // The checkout itself must not move.
    EXPECT_EQ(AgentLauncher::worktreeBase(shop), newest);
    EXPECT_EQ(git(shop, {"rev-parse", "HEAD"}), cloned);
    // Now the local branch has a commit that origin lacks, and starting from origin would lose it.
    const QString local = commit(shop, "Not pushed");
    EXPECT_EQ(AgentLauncher::worktreeBase(shop), local);
}

TEST(AgentWorktrees, GetTheIncludedFilesThatGitIgnores)
{
    const QString shop = makeRepository("shop");
    Files::makeFolder(inHome("outside"));
    // The link is committed, so the new worktree will have it and anything written below "escape"
    // there would land in the outside folder.
    QFile::link(inHome("outside"), shop + "/escape");
    writeInHome("shop/.gitignore", "*.env\nbuild\n");
    writeInHome("shop/.worktreeinclude", "*.env\nnotes\n");
    git(shop, {"add", "."});
    commit(shop, "Ignore local files");

    // With the link gone from this checkout only, "escape" can be a real folder here that holds an
    // ignored file.
    git(shop, {"rm", "-q", "escape"});
    // A file is copied only if git ignores it and the include list names it: "build" is not listed
    // and "notes" is not ignored. The colon and brackets would have a special meaning in a git
    // pathspec.
    for (const char* path : {"build", "notes", "escape/a.env", ":odd [name].env"})
        writeInHome(QString("shop/") + path, "local");
    for (int number = 0; number < 600; ++number)
        plantInHome("shop/many/" + QString::number(number) + ".env", {});
    QFile::link(writeInHome("shared", "linked"), shop + "/link.env");

    const QString dir = createWorktree(shop, "claude").dir;
    EXPECT_EQ(Files::list(dir),
              (QStringList{".git", ".gitignore", ".worktreeinclude", ":odd [name].env", "README.md", "escape",
                           "link.env", "many"}));
    EXPECT_EQ(Files::list(dir + "/many").size(), 600);
    // The linked file arrives as a file of its own, so a change in the worktree does not reach the
    // shared one.
    EXPECT_FALSE(Files::isLink(dir + "/link.env"));
    EXPECT_EQ(Files::list(inHome("outside")), QStringList());
}

} // namespace
} // namespace lumvane::test
