#include "core/conversation/NextPrompt.h"

#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::NextPrompt {
namespace {

constexpr qsizetype mostTurns = 6;
constexpr int longestTurn = 4'000;
constexpr int shortestScreen = 21;
constexpr int longestToolName = 40;
constexpr int longestPrompt = 120;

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

QJsonObject body(const QString& tool, const QList<Turn>& turns)
{
    return {{"tool", Strings::prefix(tool, longestToolName)}, {"turns", Json::encode(turns)}};
}

std::optional<QString> tidy(const std::optional<QString>& prompt)
{
    const QString line = prompt.value_or("").trimmed();
    if (line.isEmpty() || line.contains(u'\n') || Strings::count(line) > longestPrompt)
        return std::nullopt;
    return line;
}

} // namespace lumvane::NextPrompt
