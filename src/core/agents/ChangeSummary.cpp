#include "core/agents/ChangeSummary.h"

#include <QStringList>

#include <optional>

namespace lumvane::ChangeSummary {
namespace {

std::optional<qint64> count(const QString& shortstat, const QString& keyWord)
{
    const auto piece = shortstat.split(',').filter(keyWord).value(0);
    bool isNumber = false;
    const auto number = piece.split(' ', Qt::SkipEmptyParts).value(0).toLongLong(&isNumber);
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
