/*
 * Measures what one new transcript line costs in processor time, in a short and in a long
 * conversation shown on a test screen, and checks that the cost hardly grows with the length.
 */
#include "app/AppModel.h"
#include "support/Bench.h"
#include "support/app/ScriptedTranscript.h"
#include "support/ui/Screen.h"
#include "ui/conversation/SessionConversation.h"
#include "ui/shell/Parts.h"

#include <QEventLoop>

#include <ctime>

using namespace lumvane;

namespace {

// The processor time of all threads, from a line's being written until it has been read, laid out and painted.
double appendingTo(int entries)
{
    // The entry count doubles as the session's ID, so the two conversations have different ones.
    const ClaudeSession session{.sessionID = QString::number(entries), .status = ClaudeSession::Status::busy};
    const test::ScriptedTranscript transcript(session);
    transcript.exchanges(entries / 2);
    AppModel model;
    const test::Screen screen(make<SessionConversation>(Parts::sessionPage(model), Live(session),
                                                        Live<std::optional<QString>>(), ConversationEnvironment()));

    QList<double> costs;
    for (int run = 0; run < 8; ++run) {
        const QString line = QString("Line %1").arg(run);
        transcript.agent(line);
        const std::clock_t start = std::clock();
        QEventLoop untilRead;
        // A fixed wait for the line to arrive. Sleeping adds nothing to std::clock, but other work
        // of the process in that time counts.
        QTimer::singleShot(1100ms, Qt::PreciseTimer, &untilRead, &QEventLoop::quit);
        untilRead.exec();
        const double cost = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        // A line that didn't appear in time gives no figure, as its cost would be incomplete.
        if (screen.shows(line))
            costs << cost;
    }
    if (costs.isEmpty())
        throw Failure("No line was shown.");
    std::ranges::sort(costs);
    // With all eight figures this is the fifth smallest.
    return costs[costs.size() / 2];
}

} // namespace

LUMVANE_BENCH(appendLine)
{
    const double few = appendingTo(100);
    const double many = appendingTo(5000);
    bench::report("Appending a line to a conversation of 5,000 entries", many, "ms");
    bench::report("Appending a line, to 5,000 entries against to 100", many / few, "×", bench::atMost(2));
}
