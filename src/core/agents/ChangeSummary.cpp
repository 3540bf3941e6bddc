/*
 * Picks the counts out of git's one-line statistics by their keywords and joins them into a
 * phrase, leaving out whatever git didn't mention.
 */
#include "core/agents/ChangeSummary.h"

#include "base/Regex.h"

#include <QStringList>

#include <optional>

namespace lumvane::ChangeSummary {
namespace {

std::optional<qint64> count(const QString& shortstat, const QString& keyWord)
{
    // A sign and digits alone: toLongLong() would also take the tabs and line breaks around them.
    static const Regex integer(R"([-+]?[0-9]+)");
    // For " 3 files changed, 10 insertions(+)" and "insertion" the piece is " 10 insertions(+)"
    // and the token "10"; the stem fits singular and plural. An absent keyword gives an empty
    // token, and so no count, as does a number too big for 64 bits.
    const auto piece = shortstat.split(',').filter(keyWord).value(0);
    const QString token = piece.split(' ', Qt::SkipEmptyParts).value(0);
    bool isNumber = false;
    const auto number = integer.matchesWhole(token) ? token.toLongLong(&isNumber) : 0;
    return isNumber ? std::optional(number) : std::nullopt;
}

} // namespace

QString words(const QString& shortstat, int newFiles)
{
    QStringList parts;
    if (const auto changed = count(shortstat, "changed"))
        parts << QString::number(*changed) + (*changed == 1 ? " file changed" : " files changed");
    if (newFiles > 0)
        parts << QString::number(newFiles) + (newFiles == 1 ? " new file" : " new files");
    if (const auto inserted = count(shortstat, "insertion"))
        parts << "+" + QString::number(*inserted);
    if (const auto deleted = count(shortstat, "deletion"))
        parts << "-" + QString::number(*deleted);
    return parts.isEmpty() ? "No changes yet" : parts.join(", ");
}

} // namespace lumvane::ChangeSummary
