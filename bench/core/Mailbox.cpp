#include "base/Failure.h"
#include "support/Bench.h"
#include "support/RealAgents.h"
#include "support/RealMailbox.h"

#include <iostream>

using namespace lumvane;

namespace {

constexpr int waiting = 2000;

} // namespace

// A full inbox reaches the real Claude Code batch by batch, through its waiting hook and the hooks of the turns that
// it starts. The agents run in their rig, so the benchmark runs itself again there and passes on its rows.
LUMVANE_BENCH(mailboxFlood)
{
    if (!test::insideAgentRig()) {
        const auto output = test::runInsideAgentRig({"--benchmark_filter=^mailboxFlood/"}, 20min);
        if (!output)
            throw Failure("It needs the real agents: set LUMVANE_TEST_AGENTS to the folder they are installed in.");
        std::cout << output->stdout.toStdString() << std::flush;
        if (output->status != 0 || output->stdout.isEmpty())
            throw Failure("It ended with status " + QString::number(output->status) + ".");
        return;
    }
    const test::FloodResult flood = test::floodRealClaude(waiting);
    const QString lead = "2,000 waiting messages to a real Claude Code: ";
    bench::report(lead + "lost, delivered twice", double(flood.sent - flood.arrived + flood.twice), "",
                  bench::atMost(0));
    bench::report(lead + "counted delivered before they were", double(flood.counted - flood.arrived), "",
                  bench::atMost(0));
    bench::report(lead + "hand-overs", double(flood.handOvers), "");
    bench::report(lead + "until the last was handed over", flood.seconds, "s");
}
