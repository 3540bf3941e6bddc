#include "core/conversation/NextPrompt.h"

#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::NextPrompt {
namespace {

constexpr qsizetype mostTurns = 6;
constexpr int longestTurn = 4'000;
constexpr int shortestScreen = 21;

} // namespace

std::optional<QList<Turn>> turns(const QList<TranscriptEntry>& entries)
{
    const auto spoken = Lists::filtered(entries, [](const auto& entry) { return !entry.text.trimmed().isEmpty(); });
    if (spoken.isEmpty() || spoken.last().fromPerson)
        return std::nullopt;
    return Lists::mapped(spoken.last(std::min(spoken.size(), mostTurns)), [](const TranscriptEntry& entry) {
        return Turn{entry.fromPerson ? "you" : "agent", Strings::suffix(entry.text, longestTurn)};
    });
}

std::optional<QList<Turn>> turns(const QString& screen)
{
    QStringList lines = Lists::mapped(screen.split(u'\n'), Lines::trimmed);
    lines.removeAll(QString());
    const QString text = Strings::suffix(lines.join(u'\n'), longestTurn);
    if (Strings::count(text) < shortestScreen)
        return std::nullopt;
    return QList<Turn>{{"agent", "(Its terminal screen at the end of the turn)\n" + text}};
}

} // namespace lumvane::NextPrompt
