/*
 * Serves an image from a memory cache keyed by its address, and on a miss fetches, decodes and
 * keeps it for later callers.
 */
#include "app/SpriteStore.h"

#include "core/cloud/Config.h"
#include "core/cloud/SpriteImages.h"

#include <QCache>

namespace lumvane::SpriteStore {
namespace {

constexpr int mostKilobytes = 8 * 1024;

QCache<QString, QImage>& kept()
{
    static QCache<QString, QImage> images(mostKilobytes);
    return images;
}

} // namespace

Task<QImage> image(QString seed, QString runtime, int size, CancelToken token)
{
    const QString address = cloud::Config::spriteURL(seed, runtime, size).toString();
    if (const QImage* known = kept().object(address))
        co_return *known;
    const QImage answer = co_await fetched(seed, runtime, size, token);
    // An image that didn't decode isn't kept, so the next call fetches again. Costs are whole
    // kilobytes, at least 1: 16384 bytes cost 16, and 500 cost 1 instead of 0.
    if (!answer.isNull())
        kept().insert(address, new QImage(answer), std::max(int(answer.sizeInBytes() / 1024), 1));
    co_return answer;
}

Task<QImage> fetched(QString seed, QString runtime, int size, CancelToken token)
{
    co_return QImage::fromData(co_await cloud::SpriteImages::fetch(seed, runtime, size, token));
}

} // namespace lumvane::SpriteStore
