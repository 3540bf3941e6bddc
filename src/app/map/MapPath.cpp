/*
 * Builds a link from a kind and an id, and takes one apart again; escaping each "/" in the id
 * keeps it in one segment, so local() can insist on exactly three.
 */
#include "app/map/MapPath.h"

#include "base/Regex.h"

namespace lumvane::MapPath {

QString path(Kind kind, const QString& id)
{
    QString link = "/local/" + Json::nameOf(kind) + u'/';
    for (const char32_t point : id.toUcs4()) {
        const QString character = QString::fromUcs4(&point, 1);
        const bool plain = QChar::isLetterOrNumber(point) || QChar::isMark(point);
        link += plain ? character : QString::fromLatin1(QUrl::toPercentEncoding(character, {}, "-._~"));
    }
    return link;
}

std::optional<Local> local(const QString& path)
{
    static const Regex brokenEscape("%(?![0-9A-Fa-f]{2})");
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    // Qt reports no error for a malformed escape such as "%zz", so it must be caught before
    // decoding.
    if (segments.size() != 3 || segments[0] != "local" || brokenEscape.foundIn(segments[2]))
        return std::nullopt;
    const QByteArray id = QByteArray::fromPercentEncoding(segments[2].toUtf8());
    return id.isValidUtf8() ? std::optional(Local{Word<Kind>(segments[1]), QString::fromUtf8(id)}) : std::nullopt;
}

} // namespace lumvane::MapPath
