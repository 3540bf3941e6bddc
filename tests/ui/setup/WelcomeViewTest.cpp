#include "ui/setup/WelcomeView.h"
#include "ui/shell/Parts.h"

#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "core/cloud/Config.h"
#include "core/setup/CodingAgent.h"
#include "support/app/AppFixture.h"
#include "support/ui/LoopbackSite.h"
#include "support/ui/Screen.h"
#include "ui/art/PixelView.h"
#include "ui/kit/ScrollArea.h"

#include <QBuffer>

namespace lumvane::test {
namespace {

// With a site set, each tool's row shows the site's drawing of it, and nothing else on the page draws a tool.
TEST(WelcomeView, ShowsEachToolAsTheSiteDrawsIt)
{
    LoopbackSite site;
    settings().siteURL.setValue(site.address());
    for (const auto& [tool, color] : {std::pair("codex", Qt::red), {"claude", Qt::blue}}) {
        const CodingAgent agent = *CodingAgent::withID(tool);
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(color);
        QBuffer file;
        image.save(&file, "PNG");
        site.pages[cloud::Config::spriteURL("connect-" + agent.id, agent.runtime, 96)
                       .toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                       .toUtf8()] = file.data();
    }

    AppFixture app;
    const Screen screen(make<WelcomeView>(Parts::welcome(app.model)), {1000, 1400});
    const auto figuresIn = [&](const QColor& color) {
        int count = 0;
        for (PixelView* figure : Widgets::descendants<PixelView>(screen.window())) {
            const QImage image = figure->grab().toImage();
            count += figure->isVisible() && image.pixelColor(image.rect().center()) == color;
        }
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Codex") && figuresIn(Qt::red) >= 1; }))
        << screen.texts().join(", ");
    settle();
    EXPECT_EQ(figuresIn(Qt::red), 1);
    EXPECT_EQ(figuresIn(Qt::blue), 1);
}

// The Start button ends the page as a step of its own, below the last band and above the note on crash reports.
TEST(WelcomeView, EndsItsPageWithStartAndTheCrashNote)
{
    AppFixture app;
    const Screen screen(make<WelcomeView>(Parts::welcome(app.model)), {900, 400});
    QWidget* window = screen.window();
    const auto top = [&](const QString& name) { return screen.get(name)->mapTo(window, QPoint()).y(); };
    const auto bottom = [&](const QString& name) { return top(name) + screen.get(name)->height(); };
    const QString note =
        "Lumvane sends a short report when it crashes. To turn this off, use Help > Send Crash Reports.";

    auto* page = Widgets::ancestor<ScrollArea>(screen.get("Start"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isAncestorOf(screen.get("Remote")));
    EXPECT_GE(top("Start"), bottom("Work from anywhere") + 20);
    EXPECT_GE(top(note), bottom("Start") + 40);
}

// Whether there is a history to import from is asked again whenever the page changes, here when the runtime moves on.
TEST(WelcomeView, LooksForAHistoryWheneverThePageChanges)
{
    AppModel model(PrivateRuntime::quickOptions());
    await(model.tools().refresh());
    const Screen screen(make<WelcomeView>(Parts::welcome(model)), {900, 1400});
    settle();
    ASSERT_FALSE(screen.shows("Projects"));

    Files::makeFolder(inHome(".claude/projects"));
    await(model.runtime().start());
    EXPECT_TRUE(waitUntil([&] { return screen.shows("Projects"); }));
}

} // namespace
} // namespace lumvane::test
