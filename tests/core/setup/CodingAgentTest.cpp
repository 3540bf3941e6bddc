/*
 * Checks what is learned about a coding agent by running its program: whether it is signed in, its
 * version, how to update it, and how an install ended. Apart from the first test, the programs are
 * scripts in a folder that is the whole PATH, so each test controls what a tool prints. A command
 * wrapped by reporting prints its exit status on a marked line, and finished finds that line again
 * in the output or on a terminal's screen.
 */
#include "core/setup/CodingAgent.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Subprocess.h"
#include "support/RealAgents.h"
#include "support/Test.h"

#include <QFile>
#include <httplib.h>

namespace lumvane::test {
namespace {

using Status = CodingAgent::Status;

CodingAgent tool(const QString& id)
{
    return CodingAgent::withID(id).value();
}

// Only scripted tools, whatever this computer has installed.
Environment scripted()
{
    return {{"PATH", inHome("bin")}, {"HOME", inHome({})}};
}

Subprocess::Output typeIntoShell(const QString& command)
{
    return Subprocess::run("/bin/sh", {"-c", CodingAgent::reporting(command)});
}

TEST(CodingAgent, FindsTheRealAgentsWithTheirVersions)
{
    WITH_REAL_AGENTS();
    // The script names its agents as package@version, so the version that each program reports has
    // to be the one pinned there.
    const QString pins = Files::readText(sourcePath("tests/support/agents/with-agents")).value();
    const auto environment = processEnvironment();
    const QMap<QString, Status> expected{
        {"claude", Status::ready}, {"codex", Status::signIn}, {"opencode", Status::ready}};
    for (const auto& [id, status] : expected.asKeyValueRange()) {
        EXPECT_TRUE(pins.contains(*tool(id).package + "@" + tool(id).version(environment).value())) << id;
        EXPECT_EQ(tool(id).status(environment), status) << id;
    }
}

TEST(CodingAgent, TellsFromAToolsOutputWhetherTheUserIsSignedIn)
{
    // Status::installed means that the program is there but its output settles nothing, as with no
    // text or a table that has only its header. A refusal wins over a positive phrase: "Once
    // logged in, now not logged in" gives signIn. With "0 credentials", a bullet counts only on a
    // line below the Environment heading: "● Acme" there gives ready, while a bullet above the
    // heading or on its own line gives signIn.
    const QList<std::tuple<QString, QByteArray, Status>> cases{
        {"claude", R"({"loggedIn": false, "note": "logged in"})", Status::signIn},
        {"claude", "{\"loggedIn\": \x1b[33mtrue\x1b[0m}", Status::installed}, // a status command isn't uncoloured
        {"codex", "Logged in using a key", Status::ready},
        {"codex", "Once logged in, now not logged in", Status::signIn},
        {"codex", "", Status::installed},
        {"kiro-cli", R"({"account": null})", Status::signIn},
        {"kiro-cli", R"({"account": {}})", Status::ready},
        {"fx", R"({"auth": "missing"})", Status::signIn},
        {"fx", R"({"auth": "key"})", Status::ready},
        {"pi", "No models available", Status::signIn},
        {"pi", "provider  model  context\nacme  m1  200K", Status::ready},
        {"pi", "provider  model  context", Status::installed},
        {"grok", "\x1b[1mSigned\x1b[0m in as ada", Status::ready},
        {"grok", "Token invalid or expired; available models: none", Status::signIn},
        {"agy", "model-1\tFast", Status::ready},
        {"agy", "Not logged in", Status::signIn},
        {"vore", "Usage: 10% of the allowance", Status::ready},
        {"vore", "The usage request timed out", Status::installed},
        {"vore", "Run vore login to see usage", Status::signIn},
        {"opencode", "2 credentials", Status::ready},
        {"opencode", "● none\n0 credentials\n┌ Environment\n", Status::signIn},
        {"opencode", "0 credentials\n┌ Environment\n● Acme", Status::ready},
        {"opencode", "0 credentials\nEnvironment ● Environment variables\n", Status::signIn},
        {"opencode", "", Status::installed},
    };
    // This has to come before the loop, which writes a script for claude.
    EXPECT_EQ(tool("claude").status(scripted()), Status::missing);
    for (const auto& [id, output, expected] : cases) {
        // The text goes to standard error and the exit status is 1, so the words alone have to
        // decide. They stand in single quotes in the script, so a case can't contain one.
        scriptProgram(id, "echo '" + output + "' >&2; exit 1");
        EXPECT_EQ(tool(id).status(scripted()), expected) << id << ": " << output.constData();
    }
}

TEST(CodingAgent, ARowHashesOverEveryField)
{
    const CodingAgent claude = CodingAgent::of("claude");
    CodingAgent other = claude;
    // Both calls take the same seed, as equal rows may hash differently under different seeds.
    EXPECT_EQ(qHash(claude, 7), qHash(other, 7));
    other.effort = !other.effort;
    EXPECT_NE(qHash(claude, 7), qHash(other, 7));
}

TEST(CodingAgent, AKeyThatIsNotBlankCountsAsSignedIn)
{
    // The tool itself denies being signed in, so Status::ready can come only from the key.
    scriptProgram("cursor-agent", "echo Not logged in");
    auto environment = scripted();
    // Only blanks and tabs are taken off the ends of a key.
    const std::pair<const char*, Status> keys[] = {
        {" \t", Status::signIn}, {"key", Status::ready}, {"\n", Status::ready}};
    for (const auto& [key, status] : keys) {
        environment["CURSOR_API_KEY"] = key;
        EXPECT_EQ(tool("cursor-agent").status(environment), status) << key;
    }
}

TEST(CodingAgent, ReadsTheVersionAndKnowsAHomebrewInstall)
{
    // The number on standard error must not be taken for the version, nor the build number after
    // it.
    const QString program = scriptProgram("codex", "echo 'warning 9.9.9' >&2; echo 'codex-cli 0.41.0 (build 7)'");
    EXPECT_EQ(tool("codex").version(scripted()), "0.41.0");
    EXPECT_EQ(tool("codex").updateCommandIn(scripted()), "codex update");

    // The program becomes a link into a folder named Cellar, so the link has to be followed to
    // tell that Homebrew installed it.
    Files::makeFolder(inHome("Cellar"));
    Files::move(program, inHome("Cellar/codex"));
    QFile::link(inHome("Cellar/codex"), program);
    EXPECT_EQ(tool("codex").updateCommandIn(scripted()), "HOMEBREW_NO_ASK=1 brew upgrade codex");
}

TEST(CodingAgent, AsksTheRegistryThatNpmUsesForTheNewestVersion)
{
    if (*BuildSettings::npmRegistry)
        GTEST_SKIP() << "This build names its own registry.";
    // There is no npm script yet, so no registry is known and no version comes back.
    EXPECT_FALSE(await(tool("claude").newestVersion(scripted())));

    httplib::Server registry;
    // A "stable" tag wins over "latest", so the first package gives 2.0.0 and not 2.1.0. The
    // second has no "stable" and falls back to 0.5.0. In the third "stable" is a number, which
    // gives no version at all, not even the latest one.
    const std::map<std::string, std::string> tags{
        {"@anthropic-ai/claude-code", R"({"latest": "2.1.0", "stable": "2.0.0"})"},
        {"@openai/codex", R"({"latest": "0.5.0"})"},
        {"opencode-ai", R"({"latest": "1.0.0", "stable": 1})"},
    };
    for (const auto& [package, body] : tags) {
        registry.Get("/mirror/-/package/" + package + "/dist-tags",
                     [body](const auto&, auto& response) { response.set_content(body, "application/json"); });
    }
    // The server closes each connection after one answer, so an idle one can't hold up its stop.
    registry.set_keep_alive_max_count(1);
    // The port is bound before the thread starts, since the npm script below needs its number.
    const int port = registry.bind_to_any_port("127.0.0.1");
    const std::jthread serving([&] { registry.listen_after_bind(); });
    // Declared after the thread, so it is destroyed first: it ends the serving loop, and only then
    // can the thread's destructor join. The other way round, the join would wait forever.
    const auto stop = qScopeGuard([&] { registry.stop(); });
    // The address has a path and a closing slash; the request has to keep the one and not double
    // the other.
    scriptProgram("npm", "echo http://127.0.0.1:" + QByteArray::number(port) + "/mirror/");

    EXPECT_EQ(await(tool("claude").newestVersion(scripted())), "2.0.0");
    EXPECT_EQ(await(tool("codex").newestVersion(scripted())), "0.5.0");
    for (const char* id : {"opencode", "pi", "grok"})
        EXPECT_FALSE(await(tool(id).newestVersion(scripted()))) << id;
}

TEST(CodingAgent, AnInstallFailsWhenTheDownloadDoesOrThereIsNoHost)
{
    // The scripted curl prints a one-line script that echoes curl's second argument, so this
    // output appears only if the download was run as a script.
    scriptProgram("curl", "echo \"echo script of $2\"");
    EXPECT_EQ(typeIntoShell(tool("codex").installCommand).stdout,
              "script of https://chatgpt.com/codex/install.sh\nlumvane-setup-finished:0\n");

    // A shell that is given an empty script ends with 0, so 22 shows that curl's own status comes
    // through.
    scriptProgram("curl", "exit 22");
    EXPECT_EQ(CodingAgent::finished(typeIntoShell(tool("codex").installCommand).stdout), 22);

    const auto hostless = typeIntoShell(tool("vore").updateCommand);
    EXPECT_EQ(CodingAgent::finished(hostless.stdout), 1);
    EXPECT_TRUE(hostless.stderr.contains("no address to install vore from"));
}

TEST(CodingAgent, FollowsACommandOnTheSetupTerminalsScreen)
{
    const QString typed = "$ " + CodingAgent::reporting("codex update") + "\n";
    // The typed command on the screen is no result. The last result counts, even where a narrow
    // screen breaks it over lines: after a 1, the broken line gives 0. Digits on the line below
    // don't belong to it, so "0" above "12:30 $" is 0 and not 12.
    const QList<std::pair<QString, std::optional<int>>> screens{
        {typed, std::nullopt},
        {typed + "lumvane-setup-finished:127\n$ ", 127},
        {typed + "lumvane-setup-finished:1\n" + typed + "lumvane-setup-fini\nshed:\n0", 0},
        {typed + "lumvane-setup-finished:0\n12:30 $ ", 0},
    };
    for (const auto& [screen, status] : screens)
        EXPECT_EQ(CodingAgent::finished(screen), status) << screen;

    for (const char* screen : {"Go on?  \n\n", "Replace (Y/n)", "[sudo] password for ada: "})
        EXPECT_TRUE(CodingAgent::asking(screen)) << screen;
    // Only the last line with text counts, so a question with output below it is no longer being
    // asked.
    for (const char* screen : {"Go on?\nInstalling...", "Enter passphrase:", " \n\n", "Go on?\r"})
        EXPECT_FALSE(CodingAgent::asking(screen)) << screen;
}

} // namespace
} // namespace lumvane::test
