#include "app/pages/PictureCache.h"

#include "base/Failure.h"
#include "base/ThreadRule.h"

#include <QCoreApplication>

namespace lumvane {
namespace {

// Some forty pictures at the largest a card shows them, at twice its size.
constexpr qint64 usualBudget = 64'000'000;

} // namespace

PictureCache& PictureCache::shared()
{
    static auto* cache = [] {
        auto* made = new PictureCache(usualBudget);
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *cache;
}

// A file's name may hold any character but the last two fields' never hold a line's end, so two keys are the same only
// for the same file, box and time.
QString PictureCache::keyOf(const QString& shown, QSize box, const std::optional<QDateTime>& modified)
{
    return QString("%1\n%2x%3\n%4")
        .arg(shown, QString::number(box.width()), QString::number(box.height()),
             QString::number(modified ? modified->toMSecsSinceEpoch() : 0));
}

PictureCache::PictureCache(qint64 budget)
{
    m_kept.setMaxCost(budget);
}

void PictureCache::get(const QString& key, const Decode& decode, QObject* receiver,
                       std::function<void(const QImage&)> done)
{
    CALLED_ON(main);
    if (const QImage* kept = m_kept.object(key))
        return done(*kept);
    std::shared_ptr<Decoding>& decoding = m_decoding[key];
    const bool started = decoding != nullptr;
    if (!started)
        decoding = std::make_shared<Decoding>();
    decoding->waiting.append({receiver, std::move(done)});
    connect(receiver, &QObject::destroyed, this, [this, key, weak = std::weak_ptr(decoding)] {
        if (const auto gone = weak.lock())
            forget(key, gone);
    });
    if (!started)
        launch(this->decode(key, decode, decoding));
}

Task<> PictureCache::decode(QString key, Decode decode, std::shared_ptr<Decoding> decoding)
{
    QImage image;
    try {
        image = co_await decode(decoding->token);
    } catch (const Cancelled&) {
        co_return;
    }
    if (m_decoding.value(key) != decoding)
        co_return;
    m_decoding.remove(key);
    if (!image.isNull())
        m_kept.insert(key, new QImage(image), image.sizeInBytes());
    for (const Waiting& waiting : decoding->waiting) {
        if (waiting.receiver)
            waiting.done(image);
    }
}

void PictureCache::forget(const QString& key, const std::shared_ptr<Decoding>& decoding)
{
    const bool waited =
        std::ranges::any_of(decoding->waiting, [](const Waiting& each) { return !each.receiver.isNull(); });
    if (waited || m_decoding.value(key) != decoding)
        return;
    decoding->token.cancel();
    m_decoding.remove(key);
}

} // namespace lumvane
