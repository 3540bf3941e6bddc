/*
 * Works out what the application asks about a terminal from the fields of its record: what to call
 * it, where it is, when it was last active, what runs in it and which conversation it hosts.
 * Nothing is cached, so an answer follows the record as it stands. Labels are asked first for the
 * tool and the conversation, and command lines serve as the fallback. isLiveAgent() and
 * isNamedAfterTool() build on tool(), so a change to its order of sources alters them too.
 */
#include "core/link/RuntimeTerminal.h"

#include "base/Dates.h"
#include "base/Regex.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/link/LinkLog.h"
#include "core/link/TerminalLabels.h"

#include <cmath>

namespace lumvane {
namespace {

bool isShell(const QString& program)
{
    static const QStringList shells{"sh", "bash", "zsh", "fish"};
    return shells.contains(program);
}

} // namespace

QString RuntimeTerminal::displayName() const
{
    return Strings::nonEmpty(name).value_or(address);
}

std::optional<QString> RuntimeTerminal::machine() const
{
    // "machine/t7" gives "machine"; "t7" has no slash and gives nothing.
    const qsizetype slash = address.indexOf(u'/');
    return slash < 0 ? std::nullopt : std::optional(address.left(slash));
}

bool RuntimeTerminal::live() const
{
    return state == State::live;
}

QString RuntimeTerminal::addressKey() const
{
    // A time that no whole number of milliseconds can hold counts as none.
    const double ms = std::trunc(createdMs.value_or(0));
    // The bound lies just below the largest qint64, about 9.22e18, so the cast can't overflow; an
    // infinity or NaN becomes 0 as well, as in "t7@0".
    const bool whole = std::isfinite(ms) && std::abs(ms) < 9.0e18;
    return address + u'@' + QString::number(whole ? qint64(ms) : 0);
}

std::optional<QDateTime> RuntimeTerminal::created() const
{
    return createdMs ? std::optional(Dates::fromMilliseconds(*createdMs)) : std::nullopt;
}

std::optional<QDateTime> RuntimeTerminal::lastActive() const
{
    // An empty optional orders below any value, so missing times drop out and the result is empty
    // only when all three are.
    const auto latest = std::max({createdMs, statusMs, finishedMs});
    return latest ? std::optional(Dates::fromMilliseconds(*latest)) : std::nullopt;
}

std::optional<QString> RuntimeTerminal::label(const QString& key) const
{
    return labels && labels->contains(key) ? std::optional(labels->value(key)) : std::nullopt;
}

std::optional<QStringList> RuntimeTerminal::startedWith() const
{
    const auto text = label(TerminalLabels::argv);
    if (!text)
        return std::nullopt;
    auto words = Json::tryRead<QStringList>(text->toUtf8());
    if (!words)
        qCDebug(linkLog) << "Runtime terminal: skipped a command label that doesn't read, on" << address;
    return words;
}

QString RuntimeTerminal::tool() const
{
    if (const auto labelled = Strings::nonEmpty(label(TerminalLabels::tool)))
        return *labelled;
    const auto program = argv ? ShellWords::programName(*argv) : std::nullopt;
    // A shell is held back because what runs in it says more: zsh with vim in the foreground gives
    // "vim", and zsh with no named foreground gives "zsh".
    if (program && !isShell(*program))
        return *program;
    if (foreground && Strings::nonEmpty(foreground->name))
        return *foreground->name;
    return program.value_or("shell");
}

bool RuntimeTerminal::isLiveAgent() const
{
    // "shell" is what tool() falls back to when it knows no program, and isShell() doesn't list
    // it, hence the separate test.
    return live() && tool() != "shell" && !isShell(tool());
}

bool RuntimeTerminal::isBackground() const
{
    return label(TerminalLabels::role) == "up" || label(TerminalLabels::tool) == "changes";
}

std::optional<QString> RuntimeTerminal::conversationID() const
{
    if (const QString session = label(TerminalLabels::session).value_or(""); !session.isEmpty())
        return session;
    const QStringList words = startedWith().value_or(QStringList());
    // Stopping one short of the end leaves out a flag with nothing after it; "codex resume abc"
    // gives "abc".
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        if (words[index] == "--resume" || words[index] == "resume" || words[index] == "--session")
            return words[index + 1];
    }
    return std::nullopt;
}

bool RuntimeTerminal::isNamedAfterTool() const
{
    static const Regex counter("(-[0-9]+)?");
    const QString shown = displayName();
    const QString program = tool();
    // With the tool "claude", "claude-2" leaves "-2" and matches, while "claude-fix" leaves "-fix"
    // and doesn't.
    return shown == address || (shown.startsWith(program) && counter.matchesWhole(shown.sliced(program.size())));
}

} // namespace lumvane
