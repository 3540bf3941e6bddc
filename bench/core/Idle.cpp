#include "support/Bench.h"
#include "support/LiveProduct.h"

using namespace lumvane;

namespace {

struct Cost {
    double cpu = 0; // percent of a core
    double megabytes = 0;
};

// Of the application, its bridge and the runtime's server together; the agents themselves don't count.
Cost idleCost(bench::LiveProduct& product)
{
    product.startApplication();
    test::await(delay(8s));
    const QList<Processes::Pid> ours{product.application(), product.bridge().value(), product.server()};
    const auto samples = Processes::sample(21s);
    Cost cost;
    for (const Processes::Pid pid : ours) {
        cost.cpu += samples[pid].cpu;
        cost.megabytes += double(samples[pid].bytes) / 1e6;
    }
    product.killApplication();
    return cost;
}

} // namespace

LUMVANE_BENCH(idleAgents)
{
    bench::LiveProduct product;
    product.addAgents(10, "exec cat");
    const Cost few = idleCost(product);
    product.addAgents(40, "exec cat");
    const Cost fifty = idleCost(product);
    product.addAgents(150, "exec cat");
    const Cost many = idleCost(product);

    bench::report("Application and runtime with 50 idle agents, processor", fifty.cpu, "%", bench::atMost(3));
    bench::report("The same, memory (shared pages in proportion)", fifty.megabytes, "MB", bench::atMost(150));
    bench::report("200 idle agents against 10, processor", many.cpu / few.cpu, "×", bench::atMost(20));
    bench::report("The same, memory", many.megabytes / few.megabytes, "×", bench::atMost(20));
    // A cost that grows linearly costs each added agent the same; one that grew with the square would cost each of the
    // agents from 50 to 200 about four times what each from 10 to 50 cost.
    const auto perAgent = [](double from, double to, int added) { return (to - from) / added; };
    bench::report("Each agent added from 50 to 200 against each from 10 to 50, processor",
                  perAgent(fifty.cpu, many.cpu, 150) / perAgent(few.cpu, fifty.cpu, 40), "×", bench::atMost(2));
    bench::report("The same, memory",
                  perAgent(fifty.megabytes, many.megabytes, 150) / perAgent(few.megabytes, fifty.megabytes, 40), "×",
                  bench::atMost(2));
}
