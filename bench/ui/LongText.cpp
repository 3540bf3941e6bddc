/*
 * Times how long the main thread is held up when very long texts reach the widgets that show them:
 * a plain text, a text of coloured runs, a Markdown message, and the card and viewer of a
 * permission request. The stall helpers build their input and screen first, then start a stall
 * watch, hand over the text and let the event loop run on for a while before they read the longest
 * stall. The streaming helper measures processor time per update instead, since its cost is spread
 * over many small steps. The big texts are held to 16 ms, while the short ones and the streaming
 * cost are reported without a limit.
 */
#include "app/approvals/ApprovalStore.h"
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Bench.h"
#include "support/Stalls.h"
#include "support/Wait.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/agent/ApprovalCards.h"
#include "ui/conversation/MarkdownView.h"
#include "ui/kit/Kit.h"
#include "ui/shell/Parts.h"

#include <ctime>

using namespace lumvane;

namespace {

constexpr qsizetype megabyte = 1'000'000;

// One request at a time, from its file to its card and three polls on.
class Cards {
public:
    // The body runs once the members exist, so the cards are already on a screen when approvals
    // are turned on.
    Cards() { m_app.model.approvals().setEnabled(true); }

    // The request is a command of `length` characters, in lines of `line` (0 for one line).
    double stall(qsizetype length, qsizetype line = 0)
    {
        // The file is complete before the watch starts, and the event loop hasn't turned in
        // between, so making up to 50 MB of JSON isn't counted but taking it in is.
        const QString file = write(length, line);
        const bench::Stalls stalls;
        // A card that holds its whole request offers "Allow", and one whose request is too large
        // offers "Read all", so either word means that the card has come.
        if (!test::waitUntil([&] { return m_screen.shows("Allow") || m_screen.shows("Read all"); }, 120s))
            throw Failure("The card didn't come.");
        // The watch runs on through later polls, so that work repeated for a file already shown
        // would count too.
        test::await(delay(3500ms));
        // Read before the file is removed, so that taking the card down isn't part of the result.
        const double longest = stalls.longest;
        Files::remove(file);
        // The next call looks for the same words, and a card left over from this one would end its
        // wait at once.
        if (!test::waitUntil([&] { return !m_screen.shows("Deny"); }))
            throw Failure("The card didn't go.");
        return longest;
    }

    // A request too large for its card, read in its viewer from the start to the end, a page at a time at first.
    double readStall(qsizetype length)
    {
        const QString file = write(length, 0);
        if (!test::waitUntil([&] { return m_screen.shows("Read all"); }, 120s))
            throw Failure("The card didn't come.");
        // The card's own coming is what `stall` times. Here it gets a second to settle before the
        // watch starts, so that the viewer alone is measured.
        test::await(delay(1000ms));
        const bench::Stalls stalls;
        m_screen.click("Read all");
        if (!test::waitUntil([&] { return m_screen.shows("Read to the end to allow it."); }, 120s))
            throw Failure("The viewer didn't open.");
        // Twenty pages are a tiny part of 50 MB, so the keys test two things: paging through text
        // near the start, then one jump over all the rest to the end.
        for (int page = 0; page < 20; ++page)
            m_screen.press(Qt::Key_PageDown);
        m_screen.press(Qt::Key_End);
        // "Allow" is enabled once the end has been read, which makes it the sign that the jump is
        // done.
        if (!test::waitUntil([&] { return m_screen.get("Allow")->isEnabled(); }, 120s))
            throw Failure("The end didn't come.");
        m_screen.press(Qt::Key_PageUp);
        test::await(delay(500ms));
        const double longest = stalls.longest;
        m_screen.click("Close");
        Files::remove(file);
        if (!test::waitUntil([&] { return !m_screen.shows("Deny"); }))
            throw Failure("The card didn't go.");
        return longest;
    }

private:
    QString write(qsizetype length, qsizetype line)
    {
        // The number goes up with each request, giving 1.json, 2.json and so on, so no two
        // requests of one `Cards` share a file name.
        const QString file = Paths::join(Approvals::pendingURL(), QString::number(++m_written) + ".json");
        // `line` counts the newline, hence `line - 1` letters. The division rounds down: a length
        // of 1,000 in lines of 80 gives 12 lines, or 960 characters, so the command is never
        // longer than asked.
        const QString command =
            line > 0 ? (QString(line - 1, u'x') + '\n').repeated(length / line) : QString(length, u'x');
        const QJsonObject input{{"command", command}, {"description", "Run it"}};
        const QJsonObject request{
            {"tool_name", "Bash"}, {"tool_input", input}, {"lumvane_at", double(Dates::now().toSecsSinceEpoch())}};
        Files::write(file, Json::compact(request));
        return file;
    }

    int m_written = 0;
    // Declared before the screen, whose cards are built from this fixture's model. Members go in
    // reverse order, so the cards are also gone before the model is.
    test::AppFixture m_app;
    test::Screen m_screen{make<ApprovalCards>(Parts::approvals(m_app.model), 3), {700, 600}};
};

// The text is on screen and empty when the watch starts, so the result covers `setText` and the
// layout and painting in the 200 ms after it, but not the making of the widget.
double textStall(const QString& given, bool literal = false)
{
    Text* text = make<Text>(TextStyle::code).selectable();
    if (literal)
        text->literal();
    const test::Screen screen(Column{text}, {600, 400});
    const bench::Stalls stalls;
    text->setText(given);
    test::await(delay(200ms));
    return stalls.longest;
}

// The runs alternate, as those of a change do.
double spansStall(const QString& line, qsizetype count)
{
    Text* text = make<Text>(TextStyle::code).selectable();
    const test::Screen screen(Column{text}, {600, 400});
    QList<Span> spans;
    // Neighbouring runs differ in colour, so they can't be joined into one. With lines of 80
    // characters, 50 MB comes to 625,000 runs.
    for (qsizetype run = 0; run < count; ++run)
        spans.append({.text = line, .color = run % 2 ? Theme::grass : Theme::coral});
    const bench::Stalls stalls;
    text->spans(spans);
    test::await(delay(200ms));
    return stalls.longest;
}

// The view is built on an empty message and follows it, so the `set` after the watch starts is
// what brings in the whole text at once.
double markdownStall(const QString& given)
{
    const Live<QString> message;
    const test::Screen screen(make<ScrollArea>(make<MarkdownView>(message)), {600, 400});
    const bench::Stalls stalls;
    message.set(given);
    test::await(delay(300ms));
    return stalls.longest;
}

// Processor time of the calling thread, not time on the clock: waiting in the event loop adds
// nothing, and neither does work on other threads. Only the difference between two calls means
// anything; 2 s and 500,000,000 ns give 2500.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// An answer as it streams in, a step of characters at a time, each given a few turns of the event loop: the time that
// the main thread spends on each.
double streamingCost(const QString& answer, qsizetype step)
{
    const Live<QString> message;
    const test::Screen screen(make<ScrollArea>(make<MarkdownView>(message)), {600, 400});
    qsizetype updates = 0;
    const double start = threadMilliseconds();
    // The bound lies one step past the end so that the last update holds the whole answer. With
    // 250 characters and steps of 100, `shown` is 100, 200 and 300, and `left(300)` gives all 250;
    // with 200 characters it stops after 200.
    for (qsizetype shown = step; shown < answer.size() + step; shown += step, ++updates) {
        message.set(answer.left(shown));
        test::await(delay(10ms));
    }
    // The view may still be catching up after the last update. Waiting for the last line, "All
    // done." for `longAnswer`, brings that postponed work into the time that is divided among the
    // updates.
    if (!test::waitUntil([&] { return screen.shows(answer.trimmed().section(u'\n', -1)); }))
        throw Failure("The answer didn't end showing its last line.");
    return (threadMilliseconds() - start) / double(updates);
}

// Every section has a heading, bold text, code in a line, a list and a fenced block, so that steps
// of 100 characters keep cutting through unfinished Markdown. The closing line occurs nowhere
// else, which lets `streamingCost` wait for it.
QString longAnswer(qsizetype sections)
{
    QString answer;
    for (qsizetype section = 1; section <= sections; ++section) {
        answer += "## Step " + QString::number(section)
            + "\n\nThis step changes **the parser** and `Grid::resize`, "
              "then runs the tests again to see that nothing else moved.\n\n- one item\n- another item, "
              "longer than the first\n\n```cpp\nint rows = grid.rows();\n```\n\n";
    }
    return answer + "All done.";
}

} // namespace

// Each first measures a short text, which also loads the fonts.
LUMVANE_BENCH(longText)
{
    bench::report("A text given one short line, longest stall", textStall("make"), "ms");
    bench::report("A text given one line of 50 MB, longest stall", textStall(QString(50 * megabyte, u'x')), "ms",
                  bench::atMost(16));
    // 79 letters and a newline make 80 characters, and 50,000,000 / 80 gives 625,000 lines.
    bench::report("A text given 50 MB of lines of 80 characters, longest stall",
                  textStall((QString(79, u'x') + '\n').repeated(50 * megabyte / 80)), "ms", bench::atMost(16));
    bench::report("A text given 50 MB in runs of lines of 80 characters, longest stall",
                  spansStall(QString(79, u'x') + '\n', 50 * megabyte / 80), "ms", bench::atMost(16));
    bench::report("A text given 50 MB in two runs of one line, longest stall",
                  spansStall(QString(25 * megabyte, u'x'), 2), "ms", bench::atMost(16));
    bench::report("A message in Markdown of one short line, longest stall", markdownStall("Done."), "ms");
    bench::report("… of one line of 50 MB", markdownStall(QString(50 * megabyte, u'x')), "ms", bench::atMost(16));
    // An item with its newline is 10 characters, so 5,000,000 of them make 50 MB.
    bench::report("… of 50 MB of items of a list", markdownStall(QString("- an item\n").repeated(5 * megabyte)), "ms",
                  bench::atMost(16));
    bench::report("… of 50 MB of paragraphs of 80 characters",
                  markdownStall((QString(78, u'x') + "\n\n").repeated(50 * megabyte / 80)), "ms", bench::atMost(16));
    bench::report("A streaming answer of 60 steps, the main thread's time per update of 100 characters",
                  streamingCost(longAnswer(60), 100), "ms");
    // One set of cards serves all the requests below, one after another. The first, of four
    // characters, takes the cost of showing a card for the first time.
    Cards cards;
    bench::report("A permission request of one short line, from its file to its card, longest stall", cards.stall(4),
                  "ms");
    bench::report("… of one line of 50 MB", cards.stall(50 * megabyte), "ms", bench::atMost(16));
    bench::report("… of one line of 1 MB", cards.stall(megabyte), "ms", bench::atMost(16));
    // Slightly under the length up to which a text is shown whole, so the card has to lay out as
    // much as it ever does. In lines of 80 the length is rounded down, which keeps it under as
    // well.
    const qsizetype whole = Text::mostWhole - 20;
    bench::report("… of one line as long as a card shows whole", cards.stall(whole), "ms", bench::atMost(16));
    bench::report("… of lines of 80 characters, as many as a card shows whole", cards.stall(whole, 80), "ms",
                  bench::atMost(16));
    bench::report("A permission request of one line of 50 MB, read to its end in the viewer, longest stall",
                  cards.readStall(50 * megabyte), "ms", bench::atMost(16));
}
