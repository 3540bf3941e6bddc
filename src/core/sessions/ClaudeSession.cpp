#include "core/sessions/ClaudeSession.h"

#include "base/Paths.h"
#include "base/Strings.h"
#include "base/Words.h"
#include "core/setup/CodingAgent.h"

#include <QHash>

namespace lumvane {
namespace {

constexpr qsizetype shortIDLength = 8;

} // namespace

QString ClaudeSession::shortID() const
{
    return Strings::prefix(sessionID, shortIDLength);
}

bool ClaudeSession::takesTypingOnly() const
{
    return CodingAgent::of(tool).typingOnly;
}

QString ClaudeSession::toolName() const
{
    static const QHash<QString, QString> names{
        {"codex", "Codex"}, {"agy", "Antigravity"}, {"grok", "Grok"}, {"opencode", "OpenCode"}};
    return names.value(tool, "Claude Code");
}

QString ClaudeSession::displayName() const
{
    if (Strings::nonEmpty(name))
        return *name;
    if (Strings::nonEmpty(cwd))
        return Paths::lastComponent(*cwd);
    return toolName() + u' ' + shortID();
}

ClaudeSession::Activity ClaudeSession::activity() const
{
    if (status == "busy" || status == "shell")
        return Activity::working;
    return status == "waiting" ? Activity::needsYou : Activity::idle;
}

QString ClaudeSession::statusWord() const
{
    static const QHash<QString, QString> words{
        {"busy", "Working"}, {"shell", "Running a command"}, {"waiting", "Needs you"}};
    const QString word = status.value_or("idle");
    return words.value(word, Words::capitalized(word));
}

QString ClaudeSession::whereLabel() const
{
    static const QHash<QString, QString> labels{
        {"cli", "Terminal"},
        {"claude-desktop", "Claude app"},
        {"codex-desktop", "Codex app"},
        {"chatgpt-desktop", "ChatGPT app"},
        {"antigravity-desktop", "Antigravity app"},
        {"antigravity-ide", "Antigravity IDE"},
        {"grok-desktop", "Grok app"},
        {"claude-vscode", "VS Code"},
    };
    if (!Strings::nonEmpty(entrypoint))
        return toolName();
    return entrypoint->contains("jetbrains") ? "JetBrains" : labels.value(*entrypoint, *entrypoint);
}

} // namespace lumvane
