/*
 * Shows Markdown in real widgets and checks texts, positions, selection, copying and link clicks.
 * Views made from a Live text get new text while they are on screen: parsing happens on background
 * workers and the widgets change later, so the tests wait with waitUntil before they look. Several
 * tests hold a widget across an update to prove that unchanged blocks are kept and not rebuilt.
 * The last two check where a link's address leads, first by asking MarkdownLink directly and then
 * by clicking.
 */
#include "ui/conversation/MarkdownView.h"

#include "base/Format.h"
#include "support/StandInBrowser.h"
#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/conversation/MarkdownLink.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Text.h"
#include "ui/visuals/CodeBlock.h"

#include <QSemaphore>
#include <QTest>
#include <QTimer>

namespace lumvane::test {
namespace {

using testing::IsSupersetOf;

// One message with every kind of block, also the awkward ones: a list that starts at 9 and so
// reaches a two-digit marker, raw HTML, an empty table cell, a code line too wide for the column,
// and an image without a description.
const QString everything = R"(# Release notes

The **retry** loop in `client.ts` now *backs off*; see [the docs](https://example.com) and ~~not~~ <b>this</b>.

9. Read the settings, which takes a long sentence to explain so that it has to wrap onto a second line at last
10. Retry
    - at most five times

> Quoted, with a bar at its side.

```ts
const delay = Math.min(base * 2 ** attempt, ceiling); // a line that is much too long to fit into this narrow column
```

| File | Lines | What changed |
|:--|--:|:-:|
| client.ts | 120 | The loop waits longer after each failure, and gives up after the fifth one |
| index.ts | | Exports |

---

![diagram](out/flow.png)

![](https://example.com/a.png)
)";

// There are two ways to be too long: a single line of about five million characters, and a
// thousand short items. Both must show a head, one note of how much is missing, and a button that
// still copies all of the message.
TEST(MarkdownView, OfALongMessageShowsAHeadAndCopiesTheWhole)
{
    const QString line = "A line of " + QString(5'000'000, u'x');
    QString items;
    for (int item = 0; item < 1'000; ++item)
        items += "- item " + QString::number(item) + "\n";
    // Counts from the start of item 400 to the end, so the head is expected to hold the 400 items
    // from 0 to 399. For the single line, the head is one character shorter than Text::widestLine.
    const qsizetype leftOfItems = items.size() - items.indexOf("- item 400\n");
    for (const auto& [message, left, last] : {std::tuple(line, line.size() - Text::widestLine + 1, line.left(20)),
                                              std::tuple(items, leftOfItems, QString("item 399"))}) {
        const Screen screen(make<ScrollArea>(make<MarkdownView>(message)), {560, 680});
        const QString more = Format::plural(left, "more character") + " not shown";
        ASSERT_TRUE(waitUntil([&] { return screen.shows(more); })) << more;
        // Cut once: the line that shows the head doesn't say that more of it was left out.
        EXPECT_EQ(std::ranges::count_if(screen.texts(), [](const QString& text) { return text.contains("not shown"); }),
                  1);
        EXPECT_TRUE(waitUntil([&] {
            return std::ranges::any_of(screen.texts(), [&](const QString& text) { return text.startsWith(last); });
        }));
        EXPECT_FALSE(screen.shows("item 400"));
        if (message == items) {
            Widgets::ancestor<ScrollArea>(screen.get("Copy all"))->scrollToEnd();
            saveScreenshots(screen.window(), "markdown-long");
        }
        screen.click("Copy all");
        EXPECT_EQ(Clipboard::text(), message);
    }
}

// The texts show some choices: HTML stays as typed, an image with a path goes by its file name and
// not its description, and one from the web goes by its address.
TEST(MarkdownView, DrawsEveryKindOfBlock)
{
    const Screen screen(
        make<ScrollArea>(make<MarkdownView>(everything, ConversationEnvironment{inHome("app")}).padding(16)),
        {560, 680});
    EXPECT_THAT(screen.texts(),
                IsSupersetOf({"Release notes", "10.",
                              "The retry loop in client.ts now backs off; see the docs and not <b>this</b>.",
                              "flow.png", "https://example.com/a.png"}));
    const auto left = [&](const QString& text) { return screen.get(text)->mapTo(screen.window(), QPoint()).x(); };
    // "120" stands in the middle column and "Exports" in the last. If the empty cell were skipped,
    // "Exports" would move under "120".
    EXPECT_GT(left("Exports"), left("120")) << "the empty cell keeps its place";
    EXPECT_EQ(left("index.ts"), left("client.ts"));
    saveScreenshots(screen.window(), "markdown");

    screen.click("Copy");
    EXPECT_TRUE(Clipboard::text().startsWith("const delay"));
    EXPECT_TRUE(screen.shows("Copied"));
}

TEST(MarkdownView, ACodeBlockHasItsPaddingAndACopyButtonWithoutALanguage)
{
    const Screen screen(Column{make<MarkdownView>("```\nshort\n```")}, {400, 200});
    const QWidget* block = Widgets::descendants<CodeBlock>(screen.window()).at(0);
    // Translates a part of a widget into the block's coordinates, so that all distances below are
    // measured from the same corner.
    const auto frame = [&](const QWidget* widget, QRect part) {
        return part.translated(widget->mapTo(block, QPoint()));
    };
    const QWidget* copy = screen.get("Copy");
    const auto* code = static_cast<const Text*>(screen.get("short"));
    // QRect's right() and bottom() name the last pixel inside, hence each "- 1" below. A button
    // over rows 8 to 27, for example, with text from row 34 would leave 34 - 27 - 1 = 6 free rows.
    const QRect button = frame(copy, copy->rect());
    const QRect text = frame(code, code->contentsRect());
    EXPECT_EQ(button.top(), 8);
    EXPECT_EQ(block->width() - 1 - button.right(), 12);
    EXPECT_EQ(text.left(), 12);
    EXPECT_EQ(text.top() - button.bottom() - 1, 6);
    EXPECT_EQ(block->height() - 1 - text.bottom(), 8);
}

// "A | B" is a paragraph until the line of dashes arrives, which turns it into a table's header.
// The paragraph before it must survive this with its selection.
TEST(MarkdownView, GrowingTextKeepsItsSelectionAndMayChangeKind)
{
    const Live<QString> text("First.\n\nA | B");
    const Screen screen(Column{make<MarkdownView>(text)});
    // The QPointer becomes null if the update deletes the widget, so the ASSERT_TRUE below proves
    // that it was kept, not merely replaced by one with the same text.
    const QPointer<Text> first = static_cast<Text*>(screen.get("First."));
    // A double click selects the word under it, which leaves out the full stop.
    QTest::mouseDClick(first, Qt::LeftButton, {}, {4, 8});

    text.set(*text + "\n-|-\n1 | 2");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("1"); }));
    EXPECT_EQ(screen.texts(), (QStringList{"First.", "A", "B", "1", "2"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->selectedText(), "First");
}

// Each marker is at least 18 wide, and a row belongs to its place: a new item changes nothing above it.
TEST(MarkdownView, AListGrowsUnderItsMarkersWithoutRebuildingTheItemsAbove)
{
    QString items;
    for (int item = 1; item <= 9; ++item)
        items += QString::number(item) + ". Item " + QString::number(item) + "\n";
    const Live<QString> text(items);
    const Screen screen(Column{make<MarkdownView>(text)}, {400, 400});
    // Also null after a rebuild, so the comparison below can't succeed by a new widget that got
    // the old address.
    const QPointer<QWidget> nine = screen.get("Item 9");
    const QWidget* marker = screen.get("9.");
    EXPECT_EQ(marker->width(), 18);

    text.set(items + "10. Item 10\n");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Item 10"); }));
    EXPECT_EQ(screen.get("Item 9"), nine);
    EXPECT_EQ(screen.get("9.")->width(), 18);
    EXPECT_GE(screen.get("10.")->width(), 18);
}

// A code block's label is its first text: a list marker stands on the label's baseline.
TEST(MarkdownView, AMarkerBesideACodeBlockStandsOnTheLabelsLine)
{
    const Screen screen(Column{make<MarkdownView>("1. Run\n\n   ```sh\n   make\n   ```\n")}, {400, 300});
    const auto* label = dynamic_cast<const Text*>(screen.get("sh"));
    ASSERT_NE(label, nullptr);
    const QList<Text*> markers = Widgets::descendants<Text>(screen.window());
    // The code block is the item's second block, so the marker beside it is an empty text as wide
    // as a marker. Width and visibility tell it from other empty texts.
    const auto blank = std::ranges::find_if(
        markers, [](const Text* text) { return text->isVisible() && text->text().isEmpty() && text->width() == 18; });
    ASSERT_NE(blank, markers.end());
    const auto baselineOf = [&](const Text* text) {
        return text->mapTo(screen.window(), QPoint(0, text->baseline())).y();
    };
    EXPECT_NEAR(baselineOf(*blank), baselineOf(label), 1);
}

// Keeps every worker of background() busy while it lives.
class BusyWorkers {
public:
    // The semaphore starts with no permits, so each job blocks the worker that runs it, and the
    // jobs beyond the number of workers wait in the queue ahead of whatever is launched later.
    BusyWorkers()
    {
        for (int worker = 0; worker < moreThanThereAre; ++worker)
            launch(background([gate = m_gate] { gate->acquire(); }));
    }
    // Gives one permit per job, also to those not yet begun, but doesn't wait for them to finish.
    ~BusyWorkers() { m_gate->release(moreThanThereAre); }
    Q_DISABLE_COPY_MOVE(BusyWorkers)

private:
    // Must not be smaller than the number of workers, or one would stay free to parse and the
    // tests would prove nothing.
    static constexpr int moreThanThereAre = 256;
    // Shared with the jobs, since some may still be acquiring after this object is gone.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};

// With all workers held, 30 updates arrive and none may show. After the release the view must
// reach the newest text and stay there.
TEST(MarkdownView, ParsesWhatStreamsInAwayFromTheMainThreadAndEndsShowingTheNewest)
{
    const Live<QString> text("First.");
    const Screen screen(Column{make<MarkdownView>(text)});
    auto workers = std::make_unique<BusyWorkers>();
    for (int update = 1; update <= 30; ++update) {
        text.set("First.\n\nUpdate " + QString::number(update));
        settle();
    }
    EXPECT_EQ(screen.texts(), QStringList{"First."}) << "the main thread waits for no parse";

    workers.reset();
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Update 30"); }));
    // Lets any parse still under way finish, so that the next check would catch an older result
    // overwriting "Update 30".
    finishBackgroundWork();
    EXPECT_EQ(screen.texts(), (QStringList{"First.", "Update 30"}));

    // The second part has no expectation of its own: the view is destroyed while its parse waits
    // behind the held workers, and the parse runs only after that. It passes if the late result
    // does no harm, so the view must go before the workers are released.
    std::optional<Screen> gone(std::in_place, make<MarkdownView>(text));
    workers = std::make_unique<BusyWorkers>();
    text.set("Gone before its parse.");
    settle();
    gone.reset();
    workers.reset();
    finishBackgroundWork();
    settle();
}

TEST(MarkdownLink, LeadsToTheWebOrToAFileThatExists)
{
    const QString folder = inHome("app");
    // Creates the file and returns the URL expected for it, so building the list of cases also
    // fills the folder. "gone.ts" is never created and therefore leads nowhere.
    const auto file = [](const QString& name) { return QUrl::fromLocalFile(writeInHome("app/" + name, "")); };
    // A line, a column or "#L3" after a name is dropped, as "src/app.ts:120:5" leads to
    // src/app.ts, but "notes:2024" is a file of just that name and keeps its number.
    // "editor:main.ts" leads nowhere although main.ts exists.
    const QList<std::pair<QString, std::optional<QUrl>>> cases{
        {"HTTPS://example.com/a", QUrl("https://example.com/a")},
        {"mailto:ada@example.com", QUrl("mailto:ada@example.com")},
        {"main.ts:120", file("main.ts")},
        {"src/app.ts:120:5", file("src/app.ts")},
        {"src/app.ts#L3", file("src/app.ts")},
        {"notes:2024", file("notes:2024")},
        {"my%20notes.md", file("my notes.md")},
        {"~/app/main.ts", file("main.ts")},
        {"file://" + folder + "/main.ts:3", file("main.ts")},
        {"gone.ts:3", std::nullopt},
        {"#heading", std::nullopt},
        {"ftp://example.com", std::nullopt},
        {"editor:main.ts", std::nullopt},
    };
    for (const auto& [address, target] : cases)
        EXPECT_EQ(MarkdownLink::target(address, folder), target) << address;
    // Without a folder even the absolute path of an existing file is no target.
    EXPECT_EQ(MarkdownLink::target(folder + "/main.ts", std::nullopt), std::nullopt);
}

// A click comes while the event loop runs, where the main thread may not wait for the disk: the file is looked for on a
// worker, and without a file manager on the bus its folder opens.
TEST(MarkdownLink, AClickOnAFileLinkShowsTheFileWithoutWaitingForTheDisk)
{
    writeInHome("app/src/main.ts", "");
    const StandInBrowser folders({"file"});
    StandInBrowser browser;
    const Screen screen(Column{make<MarkdownView>("[main](src/main.ts:3) and [docs](https://example.com/docs)",
                                                  ConversationEnvironment{inHome("app")})},
                        {400, 100});
    auto* text = dynamic_cast<Text*>(screen.get("main and docs"));
    ASSERT_TRUE(text);
    // On the second letter of a link, in the middle of the line.
    const auto clickInLoop = [text](const QString& before) {
        // The text before the link plus the width of one "m" gives the place to click. The click
        // is posted with a zero timer, so it happens inside the event loop that the waiting below
        // runs.
        const int x = text->contentsRect().left() + QFontMetrics(text->font()).horizontalAdvance(before + "m");
        QTimer::singleShot(0, text,
                           [text, x] { QTest::mouseClick(text, Qt::LeftButton, {}, {x, text->height() / 2}); });
    };
    clickInLoop("");
    ASSERT_TRUE(waitUntil([&] { return !folders.opened.isEmpty(); }));
    // The folder opens and not main.ts itself, and the ":3" of the link has no part in it.
    EXPECT_EQ(folders.opened, QList{QUrl::fromLocalFile(inHome("app/src"))});
    clickInLoop("main and ");
    EXPECT_EQ(browser.take(), QUrl("https://example.com/docs"));
}

} // namespace
} // namespace lumvane::test
