/*
 * Drives PictureCache with decodes that the test holds back, to see when it starts, shares, keeps,
 * drops and cancels them. A Decoder's work waits for release, so several requests can meet while
 * one decode is under way, and its counters tell what the cache started or stopped. A request
 * belongs to a QObject, whose deletion withdraws it.
 */
#include "app/pages/PictureCache.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

QImage filled(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// A decode that waits to be let go, and counts how often it started and how often it was cancelled.
struct Decoder {
    int started = 0;
    int cancelled = 0;
    bool release = false;

    PictureCache::Decode of(int side)
    {
        // The task keeps a pointer to this Decoder, which has to outlive the decodes it gave out.
        return [this, side](CancelToken token) -> Task<QImage> {
            ++started;
            while (!release) {
                if (token.cancelled()) {
                    ++cancelled;
                    throw Cancelled();
                }
                co_await delay(5ms);
            }
            co_return filled(side);
        };
    }
};

TEST(PictureCache, DecodesAPictureOnceForAllThatAskAndKeepsItWithinItsBudget)
{
    // 100 × 100 pixels of 4 bytes are 40,000 bytes, so three such pictures fit into the 120,000
    // and a fourth doesn't.
    PictureCache cache(3 * filled(100).sizeInBytes());
    Decoder decoder;
    QObject first;
    QObject second;
    QList<QSize> handed;
    const auto hand = [&](const QImage& image) { handed << image.size(); };
    cache.get("a", decoder.of(100), &first, hand);
    cache.get("a", decoder.of(100), &second, hand);
    decoder.release = true;
    ASSERT_TRUE(waitUntil([&] { return handed.size() == 2; }));
    EXPECT_EQ(decoder.started, 1);

    cache.get("a", decoder.of(100), &first, hand);
    EXPECT_EQ(handed.size(), 3); // at once, from what is kept
    EXPECT_EQ(decoder.started, 1);
    for (const QString& key : {"b", "c", "d"})
        cache.get(key, decoder.of(100), &first, hand);
    ASSERT_TRUE(waitUntil([&] { return handed.size() == 6; }));
    EXPECT_LE(cache.keptBytes(), 3 * filled(100).sizeInBytes());
    cache.get("a", decoder.of(100), &first, hand); // the least lately asked for went first
    EXPECT_TRUE(waitUntil([&] { return handed.size() == 7; }));
    // Once for a at first, once each for b, c and d, and once more for a after it was dropped.
    EXPECT_EQ(decoder.started, 5);
}

TEST(PictureCache, StopsADecodeThatNobodyWaitsForAnyLonger)
{
    PictureCache cache(1'000'000);
    Decoder decoder;
    int handed = 0;
    auto* first = new QObject;
    auto* second = new QObject;
    cache.get("a", decoder.of(10), first, [&](const QImage&) { ++handed; });
    cache.get("a", decoder.of(10), second, [&](const QImage&) { ++handed; });
    // second still waits, so the decode they share must go on.
    delete first;
    ASSERT_TRUE(waitUntil([&] { return decoder.started == 1; }));
    delete second;
    EXPECT_TRUE(waitUntil([&] { return decoder.cancelled == 1; }));

    QObject third;
    cache.get("a", decoder.of(10), &third, [&](const QImage&) { ++handed; });
    decoder.release = true;
    // Only third is handed a picture: the other two callbacks went with their objects, and the
    // cancelled decode doesn't serve the new request.
    EXPECT_TRUE(waitUntil([&] { return handed == 1; }));
    EXPECT_EQ(decoder.started, 2);
}

} // namespace
} // namespace lumvane::test
