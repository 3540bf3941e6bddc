/*
 * Keeps the catalog of coding tools as rows of data, together with the code that finds, runs and
 * questions any of them by its row. A caller gets a row through all(), withID() or of(), then asks
 * it for a status, a version or an update command; each of these runs the tool and reads meaning
 * out of its printed text. Installing and signing in happen in a terminal instead: reporting()
 * adds a marker to the typed command, and finished() and asking() read the screen. The catalog is
 * the only shared state, and it doesn't change once built.
 */
#include "core/setup/CodingAgent.h"

#include "base/BuildSettings.h"
#include "base/Http.h"
#include "base/Json.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ShellWords.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "base/Url.h"
#include "core/setup/SetupLog.h"

namespace lumvane {
namespace {

// Bounds each single run of a tool, and of npm when it is asked for its registry.
constexpr Duration commandTimeout = 10s;
constexpr Duration registryTimeout = 20s;
// finished() puts this text into a regular expression unescaped, so it must hold no character that
// is special there.
constexpr auto endMarker = "lumvane-setup-finished:";

// The script is piped into a shell, so a host that the build doesn't name is never guessed.
QString scriptCommand(const QString& id, const QString& path, const QString& shell = "bash")
{
    // Entries are "id=host", separated by spaces. Everything after the first "=" is the host, and
    // an entry without one is passed over, which ends in the message below.
    for (const QString& entry : QString(BuildSettings::installHosts).split(u' ')) {
        const QString host = entry.section(u'=', 1);
        if (entry.section(u'=', 0, 0) != id || host.isEmpty())
            continue;
        // Without pipefail, a download that fails would end with the shell's success.
        const QString download = ShellWords::join({"curl", "-fsSL", "https://" + host + path});
        // The pipeline is quoted once more as the single argument of "-c", so the shell in the
        // terminal doesn't split it at the "|", and pipefail holds only inside this bash.
        return ShellWords::join({"bash", "-o", "pipefail", "-c", download + " | " + shell});
    }
    // The trailing "false" gives the command a failing exit status, so the marker that reporting()
    // adds carries 1 and not the success of echo.
    return "echo 'This build of Lumvane has no address to install " + id + " from. Install it by hand.' >&2; false";
}

// Designated initializers must stand in the order in which the header declares the fields, and a
// field left out keeps its default there. What a row leaves out matters: without a package there
// is no newest version to look up, and with neither status arguments nor a check, status() can't
// get beyond "installed".
QList<CodingAgent> makeCatalog()
{
    using Reader = SignInCheck::Reader;
    using Hooks = CodingAgent::Hooks;
    using Transcript = CodingAgent::Transcript;
    using SkillWords = CodingAgent::SkillWords;
    // Vore's row uses the same command to install and to update.
    const QString installVore = scriptCommand("vore", "/install.sh");
    const QString piPackage = "@earendil-works/pi-coding-agent";
    return {
        {.id = "claude",
         .title = "Claude Code",
         .runtime = "claude_code",
         .installCommand = scriptCommand("claude", "/install.sh"),
         .signInCommand = "claude auth login",
         .statusArguments = QStringList{"auth", "status"},
         .updateCommand = "claude update",
         .package = "@anthropic-ai/claude-code",
         .resume = "--resume",
         .hooks = Hooks::claude,
         .approvals = true,
         .sideChats = true,
         .effort = true},
        {.id = "codex",
         .title = "Codex",
         .runtime = "codex",
         .installCommand = scriptCommand("codex", "/codex/install.sh", "sh"),
         .signInCommand = "codex login",
         .statusArguments = QStringList{"login", "status"},
         .updateCommand = "codex update",
         .package = "@openai/codex",
         .resume = "resume",
         .hooks = Hooks::codex,
         .transcript = Transcript::codex,
         .skillWords = SkillWords::codex,
         .approvals = true,
         .wokenByTurn = true,
         .sideChats = true,
         .effort = true},
        {.id = "agy",
         .title = "Antigravity",
         .runtime = "gemini_cli",
         .installCommand = scriptCommand("agy", "/cli/install.sh"),
         .signInCommand = "agy acp --login",
         .updateCommand = "agy update",
         .check = SignInCheck{.arguments = QStringList{"models"}, .reader = Reader::agy},
         .resume = "--conversation",
         .hooks = Hooks::antigravity,
         .transcript = Transcript::antigravity,
         .skillWords = SkillWords::antigravity},
        {.id = "opencode",
         .title = "OpenCode",
         .runtime = "opencode",
         .installCommand = scriptCommand("opencode", "/install"),
         .signInCommand = "opencode auth login",
         .updateCommand = "opencode upgrade",
         .package = "opencode-ai",
         .check = SignInCheck{.arguments = QStringList{"auth", "list"}, .reader = Reader::opencode},
         .resume = "--session",
         .transcript = Transcript::opencode,
         .typingOnly = true},
        {.id = "vore",
         .title = "Vore Code",
         .runtime = "vore_code",
         .installCommand = installVore,
         .signInCommand = "vore login",
         .updateCommand = installVore,
         .check = SignInCheck{.env = {"META_API_KEY"}, .arguments = QStringList{"usage"}, .reader = Reader::vore},
         .resume = "resume"},
        {.id = "kiro-cli",
         .title = "Kiro CLI",
         .runtime = "kiro",
         .installCommand = scriptCommand("kiro-cli", "/install"),
         .signInCommand = "kiro-cli login",
         .statusArguments = QStringList{"whoami", "--format", "json"},
         .updateCommand = "kiro-cli update"},
        {.id = "fx",
         .title = "fx",
         .runtime = "fx",
         .installCommand = scriptCommand("fx", "/setup.sh"),
         .signInCommand = "fx login",
         .statusArguments = QStringList{"status", "--json"},
         .updateCommand = "fx upgrade"},
        {.id = "grok",
         .title = "Grok Build",
         .runtime = "grok_build",
         .installCommand = scriptCommand("grok", "/cli/install.sh"),
         .signInCommand = "grok login",
         .updateCommand = "grok update",
         .check = SignInCheck{.env = {"XAI_API_KEY"}, .arguments = QStringList{"models"}, .reader = Reader::grok},
         .resume = "--resume",
         .transcript = Transcript::grok,
         .typingOnly = true},
        {.id = "cursor-agent",
         .title = "Cursor Agent",
         .runtime = "cursor",
         .installCommand = scriptCommand("cursor-agent", "/install"),
         .signInCommand = "cursor-agent login",
         .updateCommand = "cursor-agent update",
         .check = SignInCheck{.env = {"CURSOR_API_KEY"}, .arguments = QStringList{"status"}}},
        {.id = "pi",
         .title = "Pi",
         .runtime = "pi",
         .installCommand = "npm install -g " + piPackage,
         .statusArguments = QStringList{"--list-models", "--offline"},
         .updateCommand = "npm install -g " + piPackage,
         .package = piPackage,
         .signInNote = "Type /login in Pi and choose a provider, then close this.",
         .resume = "--session"},
    };
}

// A program that isn't there or can't be started prints nothing.
Subprocess::Output outputOf(const std::optional<QString>& program, const QStringList& arguments,
                            const Environment& environment)
{
    // The exit status isn't looked at here: a tool that fails but prints something still has its
    // text read. With empty output, version() finds no number and signedIn() gives no answer.
    try {
        if (program)
            return Subprocess::run(*program, arguments, {.environment = environment, .timeout = commandTimeout});
    } catch (const Failure&) {
    }
    return {};
}

QUrl npmRegistry(const Environment& environment)
{
    // A registry named by the build wins, and npm isn't run at all. Otherwise npm's answer is
    // trimmed, since it ends in a newline; whatever comes out, newestPublished() still checks that
    // it is a web address.
    if (*BuildSettings::npmRegistry)
        return QUrl(BuildSettings::npmRegistry);
    return QUrl(outputOf(findProgram("npm", environment), {"config", "get", "registry"}, environment).stdout.trimmed());
}

// Takes its arguments by value because the coroutine goes on after its caller has returned, when
// references could be dangling.
Task<std::optional<QString>> newestPublished(std::optional<QString> package, Environment environment, CancelToken token)
{
    if (!package)
        co_return std::nullopt;
    // Finding the registry may run npm and wait for it, so it is kept off the calling thread.
    const QUrl registry = co_await background([environment] { return npmRegistry(environment); });
    if (!Url::isWeb(registry))
        co_return std::nullopt;

    const auto response = co_await attempt(Http::send(
        {
            .url = Url::appending(registry, "-/package/" + *package + "/dist-tags"),
            .timeout = registryTimeout,
            .redirects = Http::Request::Redirects::anywhere,
        },
        token));
    const auto tags = response ? Json::parseObject(response->body) : std::nullopt;
    // Only an answer that came and isn't a JSON object is logged. A request that failed gives no
    // version without a word.
    if (response && !tags)
        qCDebug(setupLog) << "Newest version: refused the registry's answer, which doesn't parse";
    // A package that publishes a "stable" tag is held to it, even if "latest" is ahead: with
    // stable 2.0.5 and latest 2.1.0, the result is 2.0.5.
    co_return tags ? Json::string(tags->value(tags->contains("stable") ? "stable" : "latest")) : std::nullopt;
}

} // namespace

const QList<CodingAgent>& CodingAgent::all()
{
    // Built at the first call and once only, also when several threads come at the same time. The
    // reference stays valid until the program ends.
    static const auto catalog = makeCatalog();
    return catalog;
}

std::optional<CodingAgent> CodingAgent::withID(const QString& id)
{
    return Lists::find(all(), &CodingAgent::id, id);
}

CodingAgent CodingAgent::of(const QString& id)
{
    // A row made up here has no commands and no way to check the sign-in, so its status is either
    // missing or installed.
    return withID(id).value_or(CodingAgent{.id = id, .title = titleOf(id)});
}

QString CodingAgent::idOfRuntime(const QString& runtime)
{
    // For example, "kiro" gives "kiro-cli" and "gemini_cli" gives "agy", while an unknown runtime
    // comes back unchanged.
    const auto agent = Lists::find(all(), &CodingAgent::runtime, runtime);
    return agent ? agent->id : runtime;
}

QString CodingAgent::titleOf(const QString& id)
{
    if (const auto agent = withID(id))
        return agent->title;
    // "gemini" has no row in the catalog, but gets a readable title all the same. Any other
    // unknown id serves as its own title.
    return id == "gemini" ? "Gemini CLI" : id;
}

std::optional<QString> CodingAgent::find(const Environment& environment) const
{
    CALLED_ON(worker);
    return findProgram(id, environment);
}

std::optional<QString> CodingAgent::version(const Environment& environment) const
{
    CALLED_ON(worker);
    // Only standard output is searched, so a version that a tool prints as an error isn't found.
    return versionNumber(outputOf(find(environment), {"--version"}, environment).stdout);
}

CodingAgent::Status CodingAgent::status(const Environment& environment) const
{
    CALLED_ON(worker);
    const auto program = find(environment);
    if (!program)
        return Status::missing;

    // Both streams are read, whichever one the tool answers on. The newline keeps the last word of
    // one from running into the first of the other.
    const auto run = [&](const QStringList& arguments) -> QString {
        const auto output = outputOf(program, arguments, environment);
        return output.stdout + "\n" + output.stderr;
    };
    // A status command's own output is read as it stands; a check takes the colours out.
    std::optional<bool> answer;
    // Status arguments come first: a row that had both would never have its check used.
    if (statusArguments)
        answer = signedIn(run(*statusArguments));
    else if (check)
        answer = check->signedIn(environment, environment.value("HOME", Paths::home()), run);
    // No answer isn't taken for signed out. The tool counts as installed, which canStart()
    // accepts, so output that nobody foresaw doesn't keep the user from starting it.
    if (!answer)
        return Status::installed;
    return *answer ? Status::ready : Status::signIn;
}

QString CodingAgent::updateCommandIn(const Environment& environment) const
{
    CALLED_ON(worker);
    // Homebrew puts a link in its bin folder that leads into its Cellar, so the path has to be
    // resolved before the folder's name shows.
    if (const auto program = find(environment); program && Paths::resolved(*program).contains("/Cellar/"))
        return "HOMEBREW_NO_ASK=1 brew upgrade " + id;
    return updateCommand;
}

Task<std::optional<QString>> CodingAgent::newestVersion(const Environment& environment, CancelToken token) const
{
    // This isn't a coroutine itself: package and environment are copied at the call, so neither
    // this object nor the caller's environment has to outlive the task.
    return newestPublished(package, environment, std::move(token));
}

std::optional<bool> CodingAgent::signedIn(const QString& output)
{
    // The tests below run from the most specific form to loose words, and the first that matches
    // decides. A new tool's wording has to be checked against all those before its own.
    static const Regex loggedIn(R"("loggedIn"\s*:\s*(true|false))");
    static const Regex noModels("(?i)no models available");
    // Takes the heading and the start of a row beneath it, since a heading alone lists no model.
    static const Regex modelTable(R"((?m)^provider\s+model\s+context\b.*\n\S)");
    static const Regex account(R"("account"\s*:\s*(null|\{))");
    static const Regex auth(R"re("auth"\s*:\s*"([^"]+)")re");
    static const Regex loggedOut("(?i)not logged in");
    static const Regex loggedInWords("(?i)logged in");

    if (const auto value = loggedIn.capture(output))
        return *value == "true";
    if (noModels.foundIn(output))
        return false;
    if (modelTable.foundIn(output))
        return true;
    // Here null means signed out, and an opening brace, the start of an account's details, means
    // signed in.
    if (const auto value = account.capture(output))
        return *value != "null";
    // Any value but "missing" counts as signed in, whatever method it names.
    if (const auto value = auth.capture(output))
        return *value != "missing";
    // Must come before the last test, because "Not logged in" also contains "logged in".
    if (loggedOut.foundIn(output))
        return false;
    return loggedInWords.foundIn(output) ? std::optional(true) : std::nullopt;
}

std::optional<QString> CodingAgent::versionNumber(const QString& text)
{
    // Group 0 is the whole match: "tool 1.20.3-beta" gives "1.20.3", and "1.2" gives nothing.
    static const Regex number(R"(\d+\.\d+\.\d+)");
    return number.capture(text, 0);
}

QString CodingAgent::reporting(const QString& command)
{
    // The ";" lets the marker appear after a failure too. The terminal also shows the command as
    // typed, but there "$?" follows the marker instead of digits, so finished() doesn't mistake it
    // for the result.
    return command + "; echo " + endMarker + "$?";
}

std::optional<int> CodingAgent::finished(const QString& screen)
{
    // The marker may wrap at the terminal's edge. Its digits end with their line: the next prompt may begin with more.
    static const Regex marker(QString(endMarker).split(QString(), Qt::SkipEmptyParts).join(R"(\n?)") + R"(\n?(\d+))");
    // The last marker on the screen wins, so one left by an earlier command doesn't hide the newer
    // result.
    QString digits;
    for (const auto& match : marker.globalMatch(screen))
        digits = match.captured(1);
    // Without a marker the digits are empty and the conversion fails, which means that the command
    // is still running or its marker isn't on the screen. A number too large for an int gives
    // nothing either.
    bool fits = false;
    const int status = digits.toInt(&fits);
    return fits ? std::optional(status) : std::nullopt;
}

bool CodingAgent::asking(const QString& screen)
{
    // The match must end the line: "Password for root:" and "Continue? [y/N]" count, but a
    // question with more text after it doesn't.
    static const Regex prompt(R"((?i)(\[y/n\]|\(y/n\)|\(yes/no\)|password[^:]*:|\?)$)");
    return prompt.foundIn(Lines::lastFilled(screen));
}

} // namespace lumvane
