/*
 * Checks that a SpriteView loads its picture from the site and shows a placeholder as long as it
 * has none. A small HTTP server on a thread of its own plays the site and counts the requests for
 * each seed. The test changes the seed or the visibility of a view and then waits for the colour
 * of its middle pixel, or for the count.
 */
#include "ui/art/SpriteView.h"

#include "app/cloud/SpriteStore.h"
#include "base/Settings.h"
#include "support/Test.h"

#include <QBuffer>
#include <QScopeGuard>

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

namespace lumvane::test {
namespace {

std::string picture(const QColor& color, int size = 96)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer file;
    image.save(&file, "PNG");
    return file.data().toStdString();
}

TEST(SpriteView, ShowsTheSitesPictureOrHoldsItsPlace)
{
    httplib::Server site;
    site.set_keep_alive_max_count(1);
    std::map<std::string, int> asked;
    std::mutex asking;
    site.Get("/sprites/(.*).png", [&](const httplib::Request& request, httplib::Response& response) {
        // Handlers run on the server's threads, while the test reads the same counts on its own.
        const std::lock_guard lock(asking);
        ++asked[request.matches[1]];
        // Any size but 96 is refused, so the view of 28 points has to ask for 96. A refusal still
        // carries a picture, which the view must not show.
        response.status = request.matches[1] == "gone" || request.get_param_value("size") != "96" ? 404 : 200;
        const int size = request.matches[1] == "huge" ? 2000 : 96;
        response.set_content(picture(request.matches[1] == "blue" ? Qt::blue : Qt::red, size), "image/png");
    });
    // The port is bound before the thread starts, so the address is known and connections can
    // already queue.
    settings().siteURL.setValue("http://127.0.0.1:" + QString::number(site.bind_to_any_port("127.0.0.1")));
    const std::jthread serving([&] { site.listen_after_bind(); });
    ASSERT_TRUE(waitUntil([&] { return site.is_running(); }));
    // Declared after the thread, so it runs first at the end; the thread would otherwise be joined
    // while it still listens.
    const auto stop = qScopeGuard([&] { site.stop(); });

    const Live<QString> seed("red");
    SpriteView view(seed, "hermes", 28);
    const auto shown = [&] { return view.grab().toImage().pixelColor(14, 14); };
    // Taken before the view is shown, when it has no picture yet.
    const QColor placeholder = shown();
    view.show();
    EXPECT_TRUE(waitUntil([&] { return shown() == Qt::red; }));

    seed.set("gone");
    // The red picture has to go when the new seed has none.
    EXPECT_TRUE(waitUntil([&] { return shown() == placeholder; }));
    seed.set("blue");
    EXPECT_TRUE(waitUntil([&] { return shown() == Qt::blue; }));

    // Each view asks for its picture whenever it comes into sight, also one that another view has just shown.
    const auto askedFor = [&](const std::string& name) {
        const std::lock_guard lock(asking);
        return asked[name];
    };
    SpriteView other("red", "hermes", 28);
    other.show();
    EXPECT_TRUE(waitUntil([&] { return other.grab().toImage().pixelColor(14, 14) == Qt::red; }));
    EXPECT_EQ(askedFor("red"), 2);
    other.hide();
    other.show();
    EXPECT_TRUE(waitUntil([&] { return askedFor("red") == 3; }));
    // A failure isn't remembered: coming back to the seed must ask the site once more.
    const int failures = askedFor("gone");
    seed.set("gone");
    EXPECT_TRUE(waitUntil([&] { return askedFor("gone") > failures; }));

    // A picture far larger than the one asked for is no sprite, and would take long to decode.
    EXPECT_TRUE(await(SpriteStore::fetched("huge", "hermes", 96)).isNull());
    // The same call works for a picture of the right size, so the empty result above is due to the
    // size.
    EXPECT_EQ(await(SpriteStore::fetched("red", "hermes", 96)).size(), QSize(96, 96));
}

} // namespace
} // namespace lumvane::test
