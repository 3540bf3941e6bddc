/*
 * Turns look keys into looks and lists the keys there are. Both directions number a figure by its
 * place in its runtime's list in the shared art, so reordering that list changes whom a stored key
 * names.
 */
#include "ui/art/LocalLook.h"

#include <charconv>

namespace lumvane::LocalLook {
namespace {

std::optional<KinnArt::Look> named(const QString& id)
{
    const auto& art = KinnArt::shared();
    const QStringList pieces = id.split(u'/', Qt::SkipEmptyParts);
    if (!art || pieces.size() != 2)
        return std::nullopt;
    // An unknown runtime gives an empty list, so the range check below turns down any index.
    const auto figures = art->runtimes.value(pieces[0]);
    // Digits with at most a sign before them: Qt's conversion would also pass over spaces.
    const QByteArray digits = pieces[1].toUtf8();
    const char* first = digits.begin() + (digits.startsWith('+') ? 1 : 0);
    qint64 index = -1;
    // The number must use up the whole piece. With three figures, "2" and "+2" pass, while "3",
    // "-1" and "2x" fail.
    const auto [end, error] = std::from_chars(first, digits.end(), index);
    if (error != std::errc() || end != digits.end() || index < 0 || index >= figures.size())
        return std::nullopt;
    return art->look(figures[index], id);
}

} // namespace

QStringList all()
{
    const auto& art = KinnArt::shared();
    if (!art)
        return {};
    QStringList ids;
    for (const auto& [runtime, figures] : art->runtimes.asKeyValueRange()) {
        for (qsizetype index = 0; index < figures.size(); ++index)
            ids << runtime + u'/' + QString::number(index);
    }
    return ids;
}

std::optional<KinnArt::Look> kinn(const QString& id)
{
    const auto look = named(id);
    // This can still be empty, when the art is missing or "other" has no figures, so callers have
    // to check.
    return look ? look : named("other/0");
}

} // namespace lumvane::LocalLook
