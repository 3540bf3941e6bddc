/*
 * Times the longest stall of the main thread while a long message goes into a terminal and comes
 * back on its screen. It does so in two ways: through the runtime store's `send` with a lone pane,
 * and through the whole application, by pasting into the message bar and pressing Return. Both put
 * a mark on a last line of its own and wait until the pane's visible text contains it, so the
 * watch covers the message from its sending to its showing.
 */
#include "app/roles/Navigation.h"
#include "base/Settings.h"
#include "support/Bench.h"
#include "support/PrivateRuntime.h"
#include "support/RuntimeFixture.h"
#include "support/Stalls.h"
#include "support/Wait.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/conversation/TerminalMessageBar.h"
#include "ui/kit/TextArea.h"
#include "ui/shell/LumvaneApp.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

#include <QClipboard>
#include <QTest>

namespace lumvane::test {
namespace {

constexpr qsizetype messageLength = 700'000;
// Searched for in what the terminal shows, so no message may contain it itself.
const QString endMark = "sent-end";

// What the message bar does with a message: the runtime types it into the agent's terminal, whose program shows it.
double typingStall(const QString& message)
{
    RuntimeFixture runtime;
    // "ready" tells that the shell runs, and is awaited before the watch starts. `cat` then takes
    // the shell's place and prints back what it is sent, which is how the mark gets on screen.
    const QString address = runtime.run("echo ready; exec cat");
    TerminalPane* pane = &make<TerminalPane>(runtime.store, address, true);
    const Screen screen(pane, {1200, 800});
    if (!waitUntil([&] { return pane->view().visibleText().contains("ready"); }))
        throw Failure("The terminal didn't start.");
    const bench::Stalls stalls;
    await(runtime.store.send(address, message + '\n' + endMark), 120s);
    if (!waitUntil([&] { return pane->view().visibleText().contains(endMark); }, 120s))
        throw Failure("The message didn't arrive.");
    return stalls.longest;
}

// The whole way in the application: each message is pasted into the bar under an agent's terminal and sent with
// Return, and the stall is timed until the agent has shown it and the pages have settled.
QList<double> sendingStalls(const QStringList& messages)
{
    const PrivateRuntime runtime;
    // Set before the application is made, so that it starts with onboarding already done.
    settings().onboardingCompletedAt.setValue(Dates::now());
    LumvaneApp app({.loginEnvironment = processEnvironment});
    AppModel& model = app.model();
    if (!waitUntil([&] { return model.runtime().phase() == RuntimeStore::Phase::ready; }))
        throw Failure("The runtime didn't come up.");
    const SampleWorld world(model);
    model.navigation().show(Selection::terminal(world.done));
    MainWindow& window = app.window();
    TextArea* field = nullptr;
    TerminalPane* pane = nullptr;
    // The widgets appear as the event loop turns, so each try looks both up afresh and keeps no
    // pointer from an earlier one. `value(0)` gives null for an empty list, which makes the try
    // fail rather than crash.
    if (!waitUntil([&] {
            const auto bars = Widgets::descendants<TerminalMessageBar>(&window);
            field = bars.isEmpty() ? nullptr : Widgets::descendants<TextArea>(bars.first()).value(0);
            pane = Widgets::descendants<TerminalPane>(&window).value(0);
            return field && pane && field->isVisible();
        }))
        throw Failure("The message bar didn't show.");
    await(delay(1s));

    QList<double> longest;
    for (const QString& message : messages) {
        // Each message has its own mark, sent-end0, sent-end1 and so on: the one before may still
        // be in sight and would end the wait too early.
        const QString mark = endMark + QString::number(longest.size());
        QGuiApplication::clipboard()->setText(message + '\n' + mark);
        const bench::Stalls stalls;
        field->setFocus();
        field->paste();
        // Gives the field some turns of the event loop to take the paste in before Return sends
        // it. The watch is already running, so the pasting counts.
        await(delay(100ms));
        QTest::keyClick(field, Qt::Key_Return);
        if (!waitUntil([&] { return pane->view().visibleText().contains(mark); }, 120s))
            throw Failure("The message didn't arrive.");
        await(delay(3s));
        longest << stalls.longest;
    }
    // Stopped while the window and the private runtime still exist; they go when the function
    // returns, the application before the runtime.
    model.stop();
    return longest;
}

} // namespace
} // namespace lumvane::test

using namespace lumvane;

LUMVANE_BENCH(sendLongMessage)
{
    QString words;
    // The line has 56 characters with its newline, so 12,500 of them make exactly 700,000.
    while (words.size() < test::messageLength)
        words += "a long message from the message bar, in words and lines\n";
    const QString oneLine(test::messageLength, u'x');
    bench::report("A 700 KB message typed into a terminal: longest stall", test::typingStall(words), "ms",
                  bench::atMost(16));
    bench::report("… on one line", test::typingStall(oneLine), "ms", bench::atMost(16));
    // The three go through one application in this order, and the results come back in the same
    // order. Seven times 700,000 characters are 4.9 million, reported as 5 MB.
    const QList<double> sent = test::sendingStalls({words, oneLine, words.repeated(7)});
    bench::report("A 700 KB message pasted into the message bar and sent: longest stall", sent[0], "ms",
                  bench::atMost(16));
    bench::report("… on one line", sent[1], "ms", bench::atMost(16));
    bench::report("… 5 MB", sent[2], "ms", bench::atMost(16));
}
