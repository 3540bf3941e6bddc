/*
 * Shows charts, files and published pages in a real window and checks what a reader would see,
 * point at or click. show() wraps one visual in a VisualView, a Screen holds it, and the tests
 * look widgets up by their text or accessible name. Pictures, pages and file checks finish later,
 * so expected changes are awaited with waitUntil, while settle comes before checks that something
 * has not happened.
 */
#include "ui/visuals/VisualView.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "core/transcripts/AgentVisual.h"
#include "support/StandInBrowser.h"
#include "support/ui/Screen.h"
#include "support/ui/ShownPage.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ScrollArea.h"
#include "ui/visuals/AgentPage.h"
#include "ui/visuals/ChartCard.h"
#include "ui/visuals/TimedPlot.h"

#include <QScrollBar>
#include <QTest>

#include <filesystem>

namespace lumvane::test {
namespace {

using Form = AgentChart::Form;
using testing::IsSupersetOf;

Child show(const AgentVisual& visual)
{
    return make<VisualView>(visual, ConversationEnvironment());
}

// Builds a chart with one plot whose values swing between 200 and 1,600. The length of a series'
// name shifts its wave, so names of different lengths give different lines. Points run day by day
// with the series inside each day, an order the tests index into.
AgentChart orders(Form form, int days, const QStringList& series)
{
    AgentChart::Plot plot{"", {}, series};
    for (int day = 0; day < days; ++day) {
        const QDateTime date = Dates::fromSeconds(1'767'225'600 + day * 86'400);
        for (const QString& name : series)
            plot.points.append(
                {date.toString("yyyy-MM-dd"), date, 900 + 700 * std::sin(day / 2.0 + name.size()), name});
    }
    return {"Orders <b>by day</b>", form, "$", {plot}, false, 0, "Drew a chart."};
}

TEST(VisualView, DrawsEveryFormOfChart)
{
    AgentChart bars = orders(Form::bars, 3, {"Web", "Mobile"});
    bars.left = 4;
    // Two series a day put Web on 2026-01-02 at position 2, the bar looked up by its accessible
    // name below.
    bars.plots[0].points[2].y = -300;
    const Screen screen(Column{show({orders(Form::line, 30, {"Web", "Mobile", "Shop"})}),
                               show({orders(Form::columns, 12, {"Web", "Mobile"})}), show({bars}),
                               show({orders(Form::share, 3, {"Web"})}),
                               show({AgentChart{"", Form::line, "", {}, false, 0, "No rows."}})}
                            .padding(16),
                        {640, 1100});
    // The title's tags must appear as typed, not as bold text. The 49% is the first day's 999 of a
    // total of about 2,023.
    EXPECT_THAT(screen.texts(),
                IsSupersetOf({"Orders <b>by day</b>", "Mobile", "4 more not shown", "2026-01-01  49%", "No rows."}));
    // A chart's closing text takes the place of missing plots, as "No rows." does, and stays out
    // of sight where there is a plot.
    EXPECT_FALSE(screen.shows("Drew a chart."));
    EXPECT_TRUE(screen.find("2026-01-02, Web: -$300"));

    QWidget* plot = Widgets::descendants<TimedPlot>(screen.window()).first();
    // Taken before the pointer arrives, so that the comparison below shows whether hovering
    // changes the drawing.
    const QImage plain = plot->grab().toImage();
    for (const int x : {200, 300})
        QTest::mouseMove(screen.window()->windowHandle(), plot->mapTo(screen.window(), QPoint(x, 100)));
    EXPECT_NE(plot->grab().toImage(), plain);
    saveScreenshots(screen.window(), "charts");
}

TEST(VisualView, KeepsALineForAnEmptyResultInPlaceOfPlots)
{
    const Screen screen(show({AgentChart{"Nothing to plot", Form::bars, "", {}, false, 0, ""}}), {400, 300});
    const QWidget* title = screen.get("Nothing to plot");
    const auto* card = Widgets::descendants<ChartCard>(screen.window()).first();
    // Between the 14 px margins stand the title, a 12 px gap and one line of text, although the
    // text itself is empty.
    EXPECT_EQ(card->height(), 14 + title->height() + 12 + QFontMetrics(Theme::font(12)).height() + 14);
}

TEST(VisualView, ABarListsLabelsTakeTheWidthOfTheWidestAsFarAsTheCardAllows)
{
    const QString longest = "Checkout and payment service, European region";
    const AgentChart::Plot plot{"", {{longest, {}, 10, "a"}, {"b", {}, 30, "a"}}, {"a"}};
    const int natural = QFontMetrics(Theme::font(12)).horizontalAdvance(longest);
    // The wide window is there for the label's natural width, the one at half that width for the
    // limit, 10 px less than the room in its row.
    for (const int width : {natural + 200, natural / 2}) {
        const Screen screen(show({AgentChart{"", Form::bars, "", {plot}, false, 0, ""}}), {width, 300});
        const QWidget* label = screen.get(longest);
        const int room = label->parentWidget()->width();
        EXPECT_NEAR(label->width(), std::min(natural, room - 10), 1) << width;
        // The short label is as wide as the long one, so the bars of both rows start at the same
        // x.
        EXPECT_EQ(screen.get("b")->width(), label->width()) << width;
        saveScreenshots(screen.window(), QString("bar-list-%1").arg(width));
    }
}

TEST(VisualView, ShowsFilesByTheirKindAndNoticesWhenOneGoes)
{
    ShownPage::lookIntoAgentPages();
    const QString photo = inHome("photo.png");
    QImage image(1000, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(photo);
    const QString archive = writeInHome("Documents/site.zip", "x");
    const QString leak = inHome("leak.html");
    // The name ends like a page's, but the target is a file outside the folder, so the name alone
    // must not decide how it is shown.
    std::filesystem::create_symlink("/proc/self/environ", leak.toStdString());
    const QStringList paths{photo, archive, writeInHome("report.html", "<h1>Report</h1>"), writeInHome("talk.pdf", "x"),
                            leak};
    const Screen screen(Column{show({AgentVisual::Files{paths, "As asked"}})}.padding(16), {432, 1000});

    // The question mark covers the time before the document has a body, when reading innerText
    // would throw.
    ASSERT_TRUE(ShownPage(screen.window()).comesTrue("document.body?.innerText == 'Report'"));
    EXPECT_THAT(screen.texts(), IsSupersetOf({"site.zip", "~/Documents", "Open report.html", "As asked"}));
    EXPECT_EQ(screen.get("site.zip")->width(), 360); // the card, not the column
    // A link out of its folder is a row that reveals the link; only the one page is a page.
    EXPECT_TRUE(waitUntil([&] { return screen.shows("leak.html"); }));
    // A page carries such a label, as report.html does above. Checked only once the row is there,
    // since before that it would hold for nothing.
    EXPECT_FALSE(screen.shows("Open leak.html"));
    EXPECT_EQ(Widgets::descendants<AgentPage>(screen.window()).size(), 1);
    // The box keeps its size in a column narrower than it.
    QWidget* thumbnail = screen.get("photo.png");
    // The picture is 1000 by 300, and at 560 px wide its height is 300 × 0.56 = 168. The column
    // offers only 432 - 2 × 16 = 400 px.
    EXPECT_EQ(thumbnail->size(), QSize(560, 168));
    // The pixel is the middle of the box, which has its size before the picture is drawn in it.
    EXPECT_TRUE(waitUntil([&] { return thumbnail->grab().toImage().pixelColor(280, 84) == Qt::darkCyan; }));
    // A file of no picture keeps an empty box, which its accessible name describes.
    settle();
    EXPECT_TRUE(screen.find("talk.pdf"));
    EXPECT_FALSE(screen.shows("talk.pdf"));
    saveScreenshots(screen.window(), "files");

    // The file has to go before the pointer reaches its row, as the row is expected to notice on
    // hovering.
    Files::remove(archive);
    screen.hover("site.zip");
    EXPECT_TRUE(waitUntil([&] { return screen.shows("No longer on this computer"); }));
}

// A picture far from sight is let go, and decoded again as it comes back.
TEST(VisualView, APictureFarFromSightIsLetGo)
{
    const QString photo = inHome("photo.png");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(photo);
    // The gap makes the content far taller than the 600 px window, so scrolling to the end takes
    // the picture well out of sight.
    ScrollArea* area = make<ScrollArea>(Column{show({AgentVisual::Files{{photo}, {}}}), Gap{8000}});
    const Screen screen(area, {600, 600});
    QWidget* thumbnail = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (thumbnail = screen.find("photo.png")) != nullptr; }));
    // grab() paints a widget even when it is scrolled away, so this tells whether the picture is
    // still held, not whether it can be seen.
    const auto drawn = [&] { return thumbnail->grab().toImage().pixelColor(200, 150) == Qt::darkCyan; };
    ASSERT_TRUE(waitUntil(drawn));

    area->scrollToEnd();
    EXPECT_TRUE(waitUntil([&] { return !drawn(); }));
    area->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(waitUntil(drawn));
}

TEST(VisualView, LinksToAPublishedPage)
{
    StandInBrowser browser;
    // With an empty title the card goes by "Published page", the name it is looked up by below.
    const Screen screen(show({AgentVisual::Page{"", QUrl("https://pages.test/a")}}));
    EXPECT_TRUE(screen.shows("pages.test"));
    // Only the card is the link, not the room beside it.
    const QWidget* card = screen.get("Published page");
    QTest::mouseClick(screen.window()->windowHandle(), Qt::LeftButton, {},
                      card->mapTo(screen.window(), QPoint(400, card->height() / 2)));
    settle();
    EXPECT_THAT(browser.opened, testing::IsEmpty());
    screen.click("Published page");
    EXPECT_EQ(browser.take(), QUrl("https://pages.test/a"));

    // The host as the address writes it: percent-encoded, not in its DNS form.
    const Screen other(show({AgentVisual::Page{"Café", QUrl("https://café.test/menu")}}));
    // In UTF-8 the é is the two bytes C3 and A9, hence the two escapes.
    EXPECT_TRUE(other.shows("caf%C3%A9.test"));
}

} // namespace
} // namespace lumvane::test
