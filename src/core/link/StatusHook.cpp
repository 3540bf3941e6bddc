/*
 * Puts the status script on disk and makes Claude Code run it at its events. install() copies the
 * script out of the application's resources, claudeSettings() turns the table of hooks into JSON
 * whose commands name that script, and adding() places the JSON in a command line. The path given
 * to the last two has to be where the script was installed, or the hooks have nothing to run.
 */
#include "core/link/StatusHook.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Regex.h"
#include "base/ShellWords.h"

namespace lumvane::StatusHook {
namespace {

constexpr int timeoutSeconds = 5;

// A null matcher is left out of the JSON. The arguments follow the script's path unquoted, so
// "blocked permission" reaches it as two words.
struct Hook {
    const char* event;
    const char* matcher;
    const char* arguments;
};

constexpr Hook hooks[] = {
    {"SessionStart", nullptr, "idle"},
    {"UserPromptSubmit", nullptr, "working"},
    {"PreToolUse", "*", "working"},
    {"PostToolUse", "*", "working"},
    {"PermissionRequest", "*", "blocked permission"},
    {"Notification", "permission_prompt", "blocked permission"},
    {"Notification", "elicitation_dialog", "blocked question"},
    {"Stop", nullptr, "idle"},
    {"StopFailure", nullptr, "error"},
    {"SessionEnd", nullptr, "idle"},
};

// The words as they are written, quotes and backslashes included.
QStringList writtenWords(const QString& commandLine)
{
    static const Regex word(R"re((?:'[^']*+'?|"(?:\\.|[^"\\]++)*+"?|\\.?|[^\s'"\\]++)++)re",
                            Regex::DotMatchesEverythingOption);
    QStringList words;
    for (const auto& match : word.globalMatch(commandLine))
        words << match.captured();
    return words;
}

} // namespace

QString path()
{
    return LumvaneHome::path("bin/lumvane-status");
}

QString install(const QString& file)
{
    const QByteArray script = Files::read(":/hooks/lumvane-status").value();
    // A missing file reads as nothing and so differs too; one with other contents is replaced.
    if (Files::read(file) != script)
        Files::write(file, script, 0700);
    return file;
}

QString claudeSettings(const QString& hook)
{
    QMap<QString, QJsonArray> events;
    for (const auto& [event, matcher, arguments] : hooks) {
        const QString line = ShellWords::singleQuoted(hook) + " " + arguments;
        const QJsonObject command{{"type", "command"}, {"timeout", timeoutSeconds}, {"command", line}};
        QJsonObject entry{{"hooks", QJsonArray{command}}};
        if (matcher)
            entry["matcher"] = matcher;
        // Rows with the same event gather in one array, so Notification gets two entries, each
        // with its own matcher.
        events[event].append(entry);
    }
    return QString::fromUtf8(Json::compact(QJsonObject{{"hooks", Json::encode(events)}}));
}

QString adding(const QString& commandLine, const QString& hook)
{
    const auto programIn = [](const QString& word) { return ShellWords::programName(ShellWords::words(word)); };
    QStringList words = writtenWords(commandLine);
    const auto program = std::ranges::find_if(words, [&](const QString& word) { return programIn(word).has_value(); });
    // The first word that names a program decides; words before it that name none are passed over.
    if (program == words.end() || programIn(*program) != "claude")
        return commandLine;
    *program += " --settings " + ShellWords::singleQuoted(claudeSettings(hook));
    return words.join(u' ');
}

} // namespace lumvane::StatusHook
