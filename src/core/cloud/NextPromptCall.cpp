/*
 * Shortens the tool name for the request and drops suggestions that don't fit on one short line.
 */
#include "core/cloud/NextPromptCall.h"

#include "base/Strings.h"

namespace lumvane::NextPrompt {
namespace {

constexpr int longestToolName = 40;
constexpr int longestPrompt = 120;

} // namespace

QJsonObject body(const QString& tool, const QList<Turn>& turns)
{
    return {{"tool", Strings::prefix(tool, longestToolName)}, {"turns", Json::encode(turns)}};
}

std::optional<QString> tidy(const std::optional<QString>& prompt)
{
    const QString line = prompt.value_or("").trimmed();
    // Trimming comes first, so a line break at the end does no harm, but one inside rejects the
    // suggestion, as does a 121st character.
    if (line.isEmpty() || line.contains(u'\n') || Strings::count(line) > longestPrompt)
        return std::nullopt;
    return line;
}

} // namespace lumvane::NextPrompt
