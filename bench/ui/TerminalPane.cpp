/*
 * Times 32 MB of coloured log through the runtime and a terminal pane, compares that with xterm
 * showing the same file, and measures how soon Ctrl+C stops endless output. A `Pane` keeps one
 * shell that prints a numbered mark after each line it has run. `start` types a line and raises
 * the number, and `awaitEnd` waits for the mark with that number, so each start must be followed
 * by its wait before the next.
 */
#include "ui/terminal/TerminalPane.h"

#include "base/Files.h"
#include "base/Subprocess.h"
#include "support/Bench.h"
#include "support/ColouredLog.h"
#include "support/RuntimeFixture.h"
#include "support/Stalls.h"
#include "support/ui/Screen.h"
#include "ui/terminal/TerminalView.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>

namespace lumvane::test {
namespace {

constexpr QSize windowSize(1400, 860);
constexpr int runs = 5;

// A pane whose shell runs each line that is typed, and then prints how many it has run.
class Pane {
public:
    // `trap : INT` lets the outer shell outlive Ctrl+C. A caught signal goes back to its default
    // in a program that is started, so the command itself still dies of it. The newline before the
    // mark puts it on a line of its own even if the output was cut off in the middle of one.
    // Waiting for done-0 means that the shell is ready when the constructor returns.
    Pane()
        : m_pane(make<TerminalPane>(
              m_runtime.store,
              m_runtime.run("trap : INT; n=0; echo done-0; while read -r line; do sh -c \"$line\"; n=$((n + 1)); "
                            "printf '\\ndone-%s\\n' $n; done"),
              true))
        , m_screen(m_pane, windowSize)
    {
        awaitEnd();
    }

    QSize grid() const { return m_pane->view().grid(); }

    void start(const QString& line)
    {
        ++m_lines;
        m_pane->view().paste(line + '\n');
    }

    void interrupt() { m_screen.press(Qt::Key_C, Qt::ControlModifier); }
    void awaitEnd() { awaitText("done-" + QString::number(m_lines)); }

    // Looks every 4 ms from within the event loop, so the pane goes on working meanwhile. It has
    // no time limit and ends only when the text is in sight.
    void awaitText(const QString& text)
    {
        QEventLoop loop;
        QTimer look;
        look.callOnTimeout([&] {
            if (m_pane->view().visibleText().contains(text))
                loop.quit();
        });
        look.start(4);
        loop.exec();
        // Paints at once and syncs with the window system, so that a timed run includes the
        // drawing of the last screen.
        m_pane->view().repaint();
        QGuiApplication::sync();
    }

private:
    // The pane is made from the runtime's store and the screen from the pane, so these three must
    // stay in this order.
    RuntimeFixture m_runtime;
    TerminalPane* m_pane;
    Screen m_screen;
    int m_lines = 0;
};

// Timed from the inside, so that its start doesn't count. It has read everything once it answers a query.
double xtermMilliseconds(QSize grid)
{
    // Without `-icanon` and `-echo` the answer to the query could not be read before a newline,
    // and would show up on screen. The answer is ESC [ 0 n, the four bytes that `head` waits for.
    // The clock gives nanoseconds, divided by 1,000,000 into milliseconds.
    const QString script =
        "stty -echo -icanon; start=$(date +%s%N); cat ~/log; printf '\\033[5n'; head -c 4 >/dev/null; "
        "echo $(( ($(date +%s%N) - start) / 1000000 )) >~/xterm-time";
    await(Subprocess::runAsync(
              "/usr/bin/xterm",
              {"-geometry", QString("%1x%2").arg(grid.width()).arg(grid.height()), "-e", "sh", "-c", script},
              {.timeout = 120s}),
          120s);
    return Files::read(inHome("xterm-time")).value().trimmed().toDouble();
}

LUMVANE_BENCH(flood)
{
    Files::write(inHome("log"), QByteArray::fromStdString(bench::colouredLog(32 << 20)));
    Pane pane;

    double longestStall = 0;
    const auto ours = bench::timed([&] {
        // A new watch for each run; the longest stall over the runs is kept outside.
        const bench::Stalls stalls;
        pane.start("cat ~/log");
        pane.awaitEnd();
        longestStall = std::max(longestStall, stalls.longest);
    });
    const bench::Ratio ratio = bench::compare(ours, [&] { return xtermMilliseconds(pane.grid()); }, runs);

    double slowestStop = 0;
    for (int run = 0; run < runs; ++run) {
        // The loop shows the log over and over, so nothing but the interrupt ends it and brings
        // the mark.
        pane.start("while cat ~/log; do :; done");
        // Half a second gets the output into full flow, so that the stop has to deal with whatever
        // is still on its way.
        await(delay(500ms));
        const auto stop = [&] {
            pane.interrupt();
            pane.awaitEnd();
        };
        slowestStop = std::max(slowestStop, bench::milliseconds(stop, 1));
    }

    bench::report("32 MB of log through runtime and pane", ratio.ours, "ms");
    bench::report("… against xterm", ratio, bench::atMost(1.5));
    bench::report("… longest stall of the main thread", longestStall, "ms", bench::atMost(50));
    bench::report("… Ctrl+C stops it, slowest of 5", slowestStop, "ms", bench::atMost(100));
}

} // namespace
} // namespace lumvane::test
