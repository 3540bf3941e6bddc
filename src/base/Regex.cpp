/*
 * Compiles each pattern twice, once as given for searching and once anchored at both ends for
 * matching a whole text, with the same options for both.
 */
#include "base/Regex.h"

namespace lumvane {

Regex::Regex(const QString& pattern, PatternOptions options)
    : QRegularExpression(pattern, options | UseUnicodePropertiesOption)
    , m_whole(anchoredPattern(pattern), patternOptions())
{
}

std::optional<QString> Regex::capture(const QString& text, int group) const
{
    const QRegularExpressionMatch found = match(text);
    return found.hasCaptured(group) ? std::optional(found.captured(group)) : std::nullopt;
}

} // namespace lumvane
