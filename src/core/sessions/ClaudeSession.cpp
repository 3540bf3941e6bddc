/*
 * Derives what is shown of a session from its raw fields: names, a place, a status word and a
 * coarse activity. Nothing is stored, so the results follow the fields. Where a text is missing or
 * empty, the methods fall back to something less specific, down to the tool's name.
 */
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
    // The default tool "claude" isn't in the table and gets its name from the fallback, as does an
    // unknown tool.
    return names.value(tool, "Claude Code");
}

QString ClaudeSession::displayName() const
{
    if (Strings::nonEmpty(name))
        return *name;
    if (Strings::nonEmpty(cwd))
        return Paths::lastComponent(*cwd);
    // Without a name and a folder, a Codex session whose id starts with "0199a3b2" is called
    // "Codex 0199a3b2".
    return toolName() + u' ' + shortID();
}

ClaudeSession::Activity ClaudeSession::activity() const
{
    if (status == Status::busy || status == Status::shell)
        return Activity::working;
    // A missing status, like one that none of these comparisons knows, counts as idle.
    return status == Status::waiting ? Activity::needsYou : Activity::idle;
}

QString ClaudeSession::statusWord() const
{
    static const QHash<Status, QString> words{
        {Status::busy, "Working"}, {Status::shell, "Running a command"}, {Status::waiting, "Needs you"}};
    const Word<Status> word = status.value_or(Status::idle);
    // A status without words of its own shows the agent's word, capitalized: idle becomes "Idle".
    return word.valueIn(words, Words::capitalized(word.text()));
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
    // An entrypoint that isn't in the table is shown as it stands.
    return entrypoint->contains("jetbrains") ? "JetBrains" : labels.value(*entrypoint, *entrypoint);
}

} // namespace lumvane
