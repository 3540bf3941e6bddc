#include "app/cloud/SpriteStore.h"

#include "core/cloud/Config.h"
#include "core/cloud/SpriteImages.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>

namespace lumvane::SpriteStore {
namespace {

constexpr int mostKilobytes = 8 * 1024;

QCache<QString, QImage>& kept()
{
    static QCache<QString, QImage> images(mostKilobytes);
    return images;
}

// A picture from the network is decoded on a worker, and not at all when it claims far more pixels than were asked
// for: decoding one that claims millions would hold the worker for seconds.
QImage decoded(QByteArray bytes, int size)
{
    constexpr qint64 largerEachWay = 4;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize pixels = reader.size();
    const qint64 most = qint64(size) * largerEachWay * qint64(size) * largerEachWay;
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > most)
        return {};
    return reader.read();
}

} // namespace

Task<QImage> image(QString seed, QString runtime, int size, CancelToken token)
{
    const QString address = cloud::Config::spriteURL(seed, runtime, size).toString();
    if (const QImage* known = kept().object(address))
        co_return *known;
    const QImage answer = co_await fetched(seed, runtime, size, token);
    if (!answer.isNull())
        kept().insert(address, new QImage(answer), std::max(int(answer.sizeInBytes() / 1024), 1));
    co_return answer;
}

Task<QImage> fetched(QString seed, QString runtime, int size, CancelToken token)
{
    const QByteArray bytes = co_await cloud::SpriteImages::fetch(seed, runtime, size, token);
    co_return co_await background([bytes, size] { return decoded(bytes, size); });
}

} // namespace lumvane::SpriteStore
