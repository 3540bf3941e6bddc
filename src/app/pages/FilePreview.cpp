#include "app/pages/FilePreview.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"
#include "base/Workers.h"
#include "platform/PdfPages.h"

#include <QCache>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUrl>

namespace lumvane {
namespace {

constexpr QSize largestBox(560, 420);
constexpr QSize smallestBox(24, 24);
constexpr QSize unknownBox(480, 300);
// More than the largest cameras take; a file that claims more is refused unread.
constexpr qint64 mostPixels = 100'000'000;
constexpr int remembered = 512;

// Two, so that a picture that takes long to decode leaves room for the next, and none of the shared workers waits.
const Workers& pictureWorkers()
{
    static const Workers workers(2);
    return workers;
}

// One, as the PDF library reads one document at a time in all threads: a page that takes long to draw, as one whose
// drawings nest can for hours, holds back only other documents, never the pictures.
const Workers& documentWorker()
{
    static const Workers worker(1);
    return worker;
}

// What the kernel makes up rather than stores: reading it can tell secrets, block or never end.
bool inSystemFolder(const QString& path)
{
    return std::ranges::any_of(std::array{"/proc", "/sys", "/dev"},
                               [&](const char* folder) { return Paths::isWithin(path, folder); });
}

// The folder from which the path's links are followed one by one: the one it was named in, else the one that holds it.
// What leads to that folder is the user's own.
QString anchorOf(const QString& path, const std::optional<QString>& folder)
{
    const QString named = folder ? Paths::standardized(*folder) : QString();
    return !named.isEmpty() && Paths::isWithin(path, named) ? named : Paths::parent(path);
}

// A file whose reading stops as soon as the token is cancelled, so that a decoder gives up halfway.
class CancellableFile : public QFile {
public:
    CancellableFile(const QString& path, CancelToken token)
        : QFile(path)
        , m_token(std::move(token))
    {
    }

protected:
    qint64 readData(char* data, qint64 most) override { return m_token.cancelled() ? -1 : QFile::readData(data, most); }

private:
    CancelToken m_token;
};

QSize within(QSize size, QSize limit)
{
    return size.boundedTo(limit) == size ? size : size.scaled(limit, Qt::KeepAspectRatio).expandedTo({1, 1});
}

// Between a picture's stored size and its shown one, either way.
QSize turned(QSize size, const QImageReader& reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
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

bool isPDF(const QString& path)
{
    return typeOf(path).inherits("application/pdf");
}

// What a picture file says of its size, without decoding it.
QSize pixelsOf(QFile& file)
{
    const QImageReader reader(&file);
    const QSize pixels = reader.size();
    return pixels.isEmpty() ? QSize() : turned(pixels, reader);
}

// From what a picture file says of itself, without decoding it; empty for another file.
QSize pictureBox(const QString& path)
{
    const QSize pixels = FilePreview::pixels(path);
    return pixels.isEmpty() ? QSize() : within(pixels, largestBox).expandedTo(smallestBox);
}

// From a document's first page, on the document worker.
QSize pageBox(const QString& path)
{
    QFile file(path);
    const std::optional<QSize> page = Files::openExactly(file) ? PdfPages::firstPageSize(file) : std::nullopt;
    return page ? within(*page, largestBox).expandedTo(smallestBox) : unknownBox;
}

// How a file of the type is shown.
FilePreview::Kind kindOf(const QMimeType& type)
{
    using enum FilePreview::Kind;
    const QString family = type.name().section('/', 0, 0);
    if (type.inherits("text/html") || type.inherits("application/xhtml+xml"))
        return page;
    if (family == u"image" || family == u"audio" || family == u"video" || type.inherits("application/pdf"))
        return picture;
    return other;
}

FilePreview inspect(const QString& path, const std::optional<QString>& folder)
{
    using enum FilePreview::Kind;
    const QString named = Paths::standardized(path);
    if (!Files::exists(named))
        return {};
    const QMimeType type = typeOf(named);
    const QStringList icons{type.iconName(), type.genericIconName()};
    const std::optional<QString> followed = FilePreview::follow(named, folder);
    if (!followed)
        return {other, {}, icons};
    const QString& shown = *followed;
    if (!Files::isFile(shown))
        return {other, {}, {Files::isFolder(shown) ? "folder" : "unknown"}};
    // A link's name lends its kind to no file of another: "report.html" that leads to a key shows no key as a page.
    const FilePreview::Kind kind = kindOf(type);
    if (kind == other || (shown != named && kindOf(typeOf(shown)) != kind))
        return {other, {}, icons};
    if (kind == page)
        return {page, {}, {}, shown};
    // A document's box is left empty here, to be measured by its first page on the document worker.
    const QSize box = pictureBox(shown);
    return {picture, box.isEmpty() && !isPDF(shown) ? unknownBox : box, icons, shown, Files::modified(shown)};
}

// `path` names itself, by no link: what a link put in its place since the look leads to is not read.
QImage decode(const QString& path, QSize limit, const CancelToken& token)
{
    CancellableFile file(path, token);
    if (inSystemFolder(path) || !Files::openExactly(file))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > mostPixels)
        return {};
    const QSize stored = turned(limit, reader);
    reader.setScaledSize(reader.format() == "svg" ? size.scaled(stored, Qt::KeepAspectRatio) : within(size, stored));
    return reader.read();
}

QImage firstPage(const QString& path, QSize limit)
{
    QFile file(path);
    return Files::openExactly(file) ? PdfPages::firstPage(file, limit) : QImage();
}

// What a file manager has drawn of a document or film, from the desktop's shared cache.
QImage desktopThumbnail(const QString& path, QSize limit, const CancelToken& token)
{
    const QByteArray name = QCryptographicHash::hash(QUrl::fromLocalFile(path).toEncoded(), QCryptographicHash::Md5);
    for (const char* size : {"xx-large", "x-large", "large", "normal"}) {
        const QString cached = Paths::join(Paths::cacheHome(), QString("thumbnails/%1/%2.png").arg(size, name.toHex()));
        if (Files::modified(cached) >= Files::modified(path))
            return decode(Paths::resolved(cached), limit, token); // the cache may lie on another disk, by a link
    }
    return {};
}

// What a path shows depends on the folder that it was named in.
QString previewKey(const QString& path, const std::optional<QString>& folder)
{
    return path + u'\0' + folder.value_or(QString());
}

QCache<QString, FilePreview>& lastPreviews()
{
    CALLED_ON(main);
    static QCache<QString, FilePreview> previews(remembered);
    return previews;
}

} // namespace

std::optional<QString> FilePreview::follow(const QString& path, const std::optional<QString>& folder)
{
    CALLED_ON(worker);
    const QString named = Paths::standardized(path);
    const QString anchor = anchorOf(named, folder);
    QString reached = Paths::resolved(anchor);
    for (const QString& component : named.sliced(anchor.size()).split(u'/', Qt::SkipEmptyParts)) {
        const QString next = Paths::join(reached, component);
        if (!Files::isLink(next)) {
            reached = next;
            continue;
        }
        const QString target = Paths::resolved(next);
        if (!Paths::isWithin(target, reached))
            return std::nullopt;
        reached = target;
    }
    if (inSystemFolder(named) || inSystemFolder(reached))
        return std::nullopt;
    return reached;
}

Task<FilePreview> FilePreview::of(QString path, std::optional<QString> folder)
{
    FilePreview found = co_await pictureWorkers().run([path, folder] { return inspect(path, folder); });
    if (found.kind == Kind::picture && found.box.isEmpty())
        found.box = co_await documentWorker().run([shown = found.shown] { return pageBox(shown); });
    lastPreviews().insert(previewKey(path, folder), new FilePreview(found));
    co_return found;
}

QSize FilePreview::pixels(const QString& shown)
{
    CALLED_ON(worker);
    QFile file(shown);
    return !inSystemFolder(shown) && Files::openExactly(file) ? pixelsOf(file) : QSize();
}

std::optional<FilePreview> FilePreview::lastSeen(const QString& path, const std::optional<QString>& folder)
{
    const FilePreview* seen = lastPreviews().object(previewKey(path, folder));
    return seen ? std::optional(*seen) : std::nullopt;
}

Task<QImage> FilePreview::thumbnail(QString shown, QSize box, CancelToken token)
{
    const QSize limit = box * 2;
    enum class Next { none, document, desktop };
    const auto [image, next] = co_await pictureWorkers().run(
        [shown, limit, token] {
            if (!stillShown(shown))
                return std::pair(QImage(), Next::none);
            QImage image = decode(shown, limit, token);
            if (!image.isNull())
                return std::pair(image, Next::none);
            return std::pair(QImage(), isPDF(shown) ? Next::document : Next::desktop);
        },
        token);
    if (next == Next::none)
        co_return image;
    if (next == Next::document) {
        QImage page = co_await documentWorker().run([shown, limit] { return firstPage(shown, limit); }, token);
        if (!page.isNull())
            co_return page;
    }
    co_return co_await pictureWorkers().run([shown, limit, token] { return desktopThumbnail(shown, limit, token); },
                                            token);
}

bool FilePreview::stillShown(const QString& shown)
{
    return Files::isFile(shown) && Paths::resolved(shown) == shown && !inSystemFolder(shown);
}

} // namespace lumvane
