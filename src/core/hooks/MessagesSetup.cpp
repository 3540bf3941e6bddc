/*
 * Writes, recognises and removes the entries that make Claude Code, Codex and Antigravity run the
 * mailbox script. Claude Code's and Codex's go through add() and remove(), event by event, into
 * the `hooks` object; Antigravity's sit together under one key of the file. The functions that
 * connect or update install the script first, since the entries name its path and holdsHook()
 * wants it executable.
 */
#include "core/hooks/Messages.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/ShellWords.h"
#include "core/hooks/HookFiles.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/setup/CodingAgent.h"

namespace lumvane::Messages {
namespace {

constexpr int hookTimeout = 5;
// In seconds, like the one above: 604800, a week.
constexpr int waitTimeout = 7 * 24 * 3600;

// Names the resource and the installed file, and is also the text by which our handlers are found
// again. Entries written under another name would no longer be recognised, neither replaced nor
// removed.
const QString scriptName = "lumvane-message";
const QStringList hookEvents{"SessionStart", "UserPromptSubmit", "PostToolUse", "Stop"};
const QStringList codexHookEvents =
    hookEvents + QStringList{"PreToolUse", "PermissionRequest", "Interrupt", "SessionEnd"};
const QStringList waitEvents{"SessionStart", "Stop"};

// For "Stop" and "codex" this gives '<script path>' hook Stop codex. The path is quoted because a
// shell would split it at a space.
QString hookCommand(const QString& event, const std::optional<QString>& tool)
{
    return ShellWords::singleQuoted(scriptURL()) + " hook " + event + (tool ? u' ' + *tool : QString());
}

QJsonObject hookHandler(const QString& event, const std::optional<QString>& tool)
{
    return HookFiles::handler(hookCommand(event, tool), hookTimeout);
}

// Claude Code's have no tool word.
QJsonArray groups(const QString& event, const std::optional<QString>& tool)
{
    QJsonObject command{{"hooks", QJsonArray{hookHandler(event, tool)}}};
    if (!tool && event == "PostToolUse")
        command["matcher"] = "*";
    // From here on only Claude Code's SessionStart and Stop are left, which get a second group
    // with the waiting script.
    if (tool || !waitEvents.contains(event))
        return {command};

    // The waiter's command holds the script's path and so its name, which lets replaceHandlers()
    // and removeHandlers() treat both groups as ours.
    QJsonObject waiter = HookFiles::handler(waitCommand(), waitTimeout);
    waiter["async"] = true;
    waiter["asyncRewake"] = true;
    return {command, QJsonObject{{"hooks", QJsonArray{waiter}}}};
}

void add(const QString& file, const QStringList& events, const std::optional<QString>& tool = {})
{
    // All events are changed in a single edit, so if one of them holds something unexpected, none
    // is written.
    HookFiles::editSettings(file, [&](QJsonObject& hooks) {
        for (const QString& event : events)
            HookFiles::replaceHandlers(hooks, event, scriptName, groups(event, tool));
    });
}

void remove(const QString& file, const QStringList& events)
{
    HookFiles::editSettings(file, [&](QJsonObject& hooks) {
        for (const QString& event : events)
            HookFiles::removeHandlers(hooks, event, scriptName);
    });
}

// Settings that name the script aren't enough: without an executable script at its place, the hook
// counts as not connected.
bool holdsHook(const QString& file)
{
    return HookFiles::mentions(file, scriptName) && Files::isExecutable(scriptURL());
}

} // namespace

QString claudeSettingsURL()
{
    return Paths::join(Paths::parent(ClaudeSessions::directory()), "settings.json");
}

QString codexHooksURL()
{
    return Paths::join(Paths::parent(ClaudeSessions::codexIndexURL()), "hooks.json");
}

QString antigravityHooksURL()
{
    return Paths::home() + "/.gemini/config/hooks.json";
}

bool codexInstalled()
{
    // Goes by the folder that would hold the hooks file, as the file itself may not exist before
    // the first connect().
    return Files::isFolder(Paths::parent(codexHooksURL()));
}

bool antigravityInstalled()
{
    return std::ranges::any_of(std::array{"antigravity", "antigravity-cli", "antigravity-ide"},
                               [](const char* name) { return Files::exists(Paths::home() + "/.gemini/" + name); });
}

QStringList toolNames(bool codex, bool antigravity)
{
    // Claude Code's hooks are always written; the others' only where the tool is installed.
    const auto reached = [=](const CodingAgent& tool) {
        switch (tool.hooks) {
        case CodingAgent::Hooks::claude:
            return true;
        case CodingAgent::Hooks::codex:
            return codex;
        case CodingAgent::Hooks::antigravity:
            return antigravity;
        case CodingAgent::Hooks::none:
            break;
        }
        return false;
    };
    return Lists::mapped(Lists::filtered(CodingAgent::all(), reached), &CodingAgent::title);
}

QString scriptURL()
{
    return LumvaneHome::path("bin/" + scriptName);
}

QByteArray script()
{
    // The limit and its message are filled in from the constants here, so that the script and
    // post() refuse the same lengths. The number goes in as plain digits, 1000000.
    return Files::read(":/hooks/" + scriptName)
        .value()
        .replace("__MOST_MESSAGE_BYTES__", QByteArray::number(mostMessageBytes))
        .replace("__TOO_LONG__", tooLong().toUtf8());
}

QString installScript(const QString& file)
{
    return HookFiles::installScript(file, script());
}

QString waitCommand()
{
    return "/bin/bash " + ShellWords::singleQuoted(scriptURL()) + " wait";
}

std::optional<QString> codexHookCommand(const QString& event)
{
    return codexHookEvents.contains(event) ? std::optional(hookCommand(event, "codex")) : std::nullopt;
}

bool connected()
{
    return holdsHook(claudeSettingsURL());
}

bool codexConnected()
{
    return holdsHook(codexHooksURL());
}

bool antigravityConnected()
{
    return holdsHook(antigravityHooksURL());
}

void connect(const QString& settings, const std::optional<QString>& codexHooks)
{
    // If installing the script fails with an exception, no settings have been changed yet.
    installScript();
    add(settings, hookEvents);
    if (codexHooks)
        add(*codexHooks, codexHookEvents, "codex");
}

void connectAntigravity(const QString& hooks)
{
    installScript();
    // Here an event maps straight to its handlers, without the groups that the other two have, so
    // editSettings() doesn't fit.
    QJsonObject ours;
    for (const QString event : {"SessionStart", "PreInvocation", "Stop"})
        ours[event] = QJsonArray{hookHandler(event, "antigravity")};
    // Replaces the whole value under our key, so connecting again leaves one set of entries; the
    // file's other keys stay.
    HookFiles::editJSON(hooks, [&](QJsonObject& file) { file["lumvane"] = ours; });
}

void update(const QString& settings)
{
    installScript();
    // Settings that have our hook but not the wait command come from an installation without the
    // waiter. Those without our hook stay unconnected, and those that have both aren't rewritten.
    if (holdsHook(settings) && !HookFiles::mentions(settings, waitCommand()))
        add(settings, hookEvents);
}

void disconnect(const QString& settings, const std::optional<QString>& codexHooks)
{
    remove(settings, hookEvents);
    // editJSON() would take a missing file for an empty one and create it, so Codex's is edited
    // only if it exists.
    if (codexHooks && Files::exists(*codexHooks))
        remove(*codexHooks, codexHookEvents);
}

void disconnectAntigravity(const QString& hooks)
{
    if (holdsHook(hooks))
        HookFiles::editJSON(hooks, [](QJsonObject& file) { file.remove("lumvane"); });
}

} // namespace lumvane::Messages
