#include "support/Bench.h"
#include "support/RuntimeFixture.h"
#include "support/Stalls.h"
#include "support/Wait.h"
#include "support/ui/Screen.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane::test {
namespace {

constexpr qsizetype messageLength = 700'000;

// What the message bar does with a message: the runtime types it into the agent's terminal, whose program shows it.
double sendingStall(const QString& message)
{
    RuntimeFixture runtime;
    const QString address = runtime.run("echo ready; exec cat");
    TerminalPane* pane = &make<TerminalPane>(runtime.store, address, true);
    const Screen screen(pane, {1200, 800});
    if (!waitUntil([&] { return pane->view().visibleText().contains("ready"); }))
        throw Failure("The terminal didn't start.");
    const bench::Stalls stalls;
    await(runtime.store.send(address, message + "\nsent-end"), 120s);
    if (!waitUntil([&] { return pane->view().visibleText().contains("sent-end"); }, 120s))
        throw Failure("The message didn't arrive.");
    return stalls.longest;
}

} // namespace
} // namespace lumvane::test

using namespace lumvane;

LUMVANE_BENCH(sendLongMessage)
{
    QString words;
    while (words.size() < test::messageLength)
        words += "a long message from the message bar, in words and lines\n";
    bench::report("A 700 KB message typed into a terminal: longest stall", test::sendingStall(words), "ms",
                  bench::atMost(16));
    bench::report("… on one line", test::sendingStall(QString(test::messageLength, u'x')), "ms", bench::atMost(16));
}
