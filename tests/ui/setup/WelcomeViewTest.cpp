#include "ui/setup/WelcomeView.h"

#include "base/Settings.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/art/PixelView.h"

#include <QBuffer>
#include <QScopeGuard>

#include <httplib.h>

#include <thread>

namespace lumvane::test {
namespace {

std::string picture(const QColor& color)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(color);
    QBuffer file;
    image.save(&file, "PNG");
    return file.data().toStdString();
}

// With a site set, each tool is the site's drawing of it: the street above the title shows the same Codex and Claude
// Code as their rows.
TEST(WelcomeView, ShowsEachToolAsTheSiteDrawsItWhereverItStands)
{
    httplib::Server site;
    site.set_keep_alive_max_count(1);
    site.Get("/sprites/(.*).png", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string seed = request.matches[1];
        response.set_content(picture(seed == "connect-codex"    ? Qt::red
                                     : seed == "connect-claude" ? Qt::blue
                                                                : Qt::green),
                             "image/png");
    });
    settings().siteURL.setValue("http://127.0.0.1:" + QString::number(site.bind_to_any_port("127.0.0.1")));
    const std::jthread serving([&] { site.listen_after_bind(); });
    ASSERT_TRUE(waitUntil([&] { return site.is_running(); }));
    const auto stop = qScopeGuard([&] { site.stop(); });

    AppFixture app;
    const Screen screen(make<WelcomeView>(app.model), {1000, 1400});
    const auto figuresIn = [&](const QColor& color) {
        int count = 0;
        for (PixelView* figure : Widgets::descendants<PixelView>(screen.window())) {
            const QImage image = figure->grab().toImage();
            count += figure->isVisible() && image.pixelColor(image.rect().center()) == color;
        }
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Codex") && figuresIn(Qt::red) >= 1; })) << screen.texts().join(", ");
    settle();
    EXPECT_EQ(figuresIn(Qt::red), 2);
    EXPECT_EQ(figuresIn(Qt::blue), 2);
}

} // namespace
} // namespace lumvane::test
