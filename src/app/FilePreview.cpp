/*
 * Sorts a path into missing, page, picture or other, and reads the image shown for it. `of` and
 * `thumbnail` hand their work to a background task, while `picture` decodes on the thread that
 * calls it. Sizes come in two frames, as stored in the file and as shown once its orientation is
 * applied, and `turned` goes between them. A thumbnail is tried from the file itself first, then
 * from the desktop's cache.
 */
#include "app/FilePreview.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUrl>

namespace lumvane {
namespace {

constexpr QSize largestBox(560, 420);
constexpr QSize smallestBox(24, 24);
constexpr QSize unknownBox(480, 300);

QSize within(QSize size, QSize limit)
{
    // A size that fits is kept, so nothing is enlarged, and 1120 x 210 within 560 x 420 becomes
    // 560 x 105. A very thin 10000 x 1 would scale to a height of 0, hence the floor of one pixel.
    return size.boundedTo(limit) == size ? size : size.scaled(limit, Qt::KeepAspectRatio).expandedTo({1, 1});
}

// Between a picture's stored size and its shown one, either way.
QSize turned(QSize size, const QImageReader& reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

QSize boxOf(const QString& path)
{
    const QImageReader reader(path);
    const QSize size = reader.size();
    // A file whose size can't be read, such as a sound, reports an empty one and gets
    // `unknownBox`. A picture of 1120 x 8 scales to 560 x 4 and is then raised to 560 x 24.
    return size.isEmpty() ? unknownBox : within(turned(size, reader), largestBox).expandedTo(smallestBox);
}

// An extension can stand for several types: ".ts" is source code before it is a video.
QMimeType typeOf(const QString& path)
{
    const QMimeDatabase types;
    for (const QMimeType& type : types.mimeTypesForFileName(path)) {
        if (type.inherits("text/plain"))
            return type;
    }
    return types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}

FilePreview inspect(const QString& path)
{
    using enum FilePreview::Kind;
    if (!Files::exists(path))
        return {};
    if (!Files::isFile(path))
        return {other, {}, {Files::isFolder(path) ? "folder" : "unknown"}};
    const QMimeType type = typeOf(path);
    const QStringList icons{type.iconName(), type.genericIconName()};
    const QString family = type.name().section('/', 0, 0);
    if (type.inherits("text/html") || type.inherits("application/xhtml+xml"))
        return {page};
    // Sound, film and PDF count as pictures because the desktop's cache may hold a thumbnail even
    // where the reader can't decode the file.
    if (family == u"image" || family == u"audio" || family == u"video" || type.inherits("application/pdf"))
        return {picture, boxOf(path), icons};
    return {other, {}, icons};
}

QImage decode(const QString& path, QSize limit)
{
    if (!Files::isFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling happens before the orientation is applied, so the limit must be in the stored frame:
    // for a picture turned by 90 degrees, 1120 x 840 becomes 840 x 1120.
    const QSize stored = turned(limit, reader);
    // An SVG is drawn at any size without loss, so it may grow to the limit, while other formats
    // only shrink. Without a known size the picture is read unscaled.
    if (!size.isEmpty())
        reader.setScaledSize(reader.format() == "svg" ? size.scaled(stored, Qt::KeepAspectRatio)
                                                      : within(size, stored));
    return reader.read();
}

// What a file manager has drawn of a document or film, from the desktop's shared cache.
QImage desktopThumbnail(const QString& path, QSize limit)
{
    // The shared cache names a thumbnail by the MD5 of the file's encoded URI, in hex.
    const QByteArray name = QCryptographicHash::hash(QUrl::fromLocalFile(path).toEncoded(), QCryptographicHash::Md5);
    for (const char* size : {"xx-large", "x-large", "large", "normal"}) {
        const QString cached = Paths::join(Paths::cacheHome(), QString("thumbnails/%1/%2.png").arg(size, name.toHex()));
        // A thumbnail older than the file shows former contents, so it is passed over for the next
        // smaller size.
        if (Files::modified(cached) >= Files::modified(path))
            return decode(cached, limit);
    }
    return {};
}

} // namespace

Task<FilePreview> FilePreview::of(QString path)
{
    return background([path] { return inspect(path); });
}

Task<QImage> FilePreview::thumbnail(QString path, QSize box)
{
    return background([path, limit = box * 2] {
        const QImage image = decode(path, limit);
        return image.isNull() ? desktopThumbnail(path, limit) : image;
    });
}

QImage FilePreview::picture(const QString& path, QSize box)
{
    CALLED_ON(worker);
    return decode(path, box * 2);
}

} // namespace lumvane
