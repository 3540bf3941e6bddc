#include "support/Bench.h"

#include "base/Failure.h"
#include "base/Format.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iostream>

namespace lumvane::bench {
namespace {

class SilentReporter : public benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override { }
};

int failures = 0;

QString amount(double figure, const QString& unit)
{
    return Format::decimal(figure, 2) + (unit == "×" || unit == "%" ? "" : " ") + unit;
}

// A row that says why a benchmark has no figure.
void couldNotMeasure(const QString& name, const QString& why)
{
    std::cout << QString("| %1 | not measured | | %2 |").arg(name, why).toStdString() << std::endl;
}

} // namespace

Goal atMost(double limit)
{
    return {Goal::Kind::atMost, limit};
}

Goal atLeast(double limit)
{
    return {Goal::Kind::atLeast, limit};
}

void report(const QString& what, double figure, const QString& unit, Goal goal)
{
    QString wanted;
    QString verdict;
    if (goal.kind != Goal::Kind::none) {
        const bool upper = goal.kind == Goal::Kind::atMost;
        wanted = (upper ? "≤ " : "≥ ") + amount(goal.limit, unit);
        verdict = (upper ? figure <= goal.limit : figure >= goal.limit) ? "met" : "missed";
    }
    const QString row = QString("| %1 | %2 | %3 | %4 |").arg(what, amount(figure, unit), wanted, verdict);
    std::cout << row.toStdString() << std::endl;
}

double milliseconds(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

bool add(const char* name, void (*body)())
{
    benchmark::RegisterBenchmark(name, [name, body](benchmark::State& state) {
        while (state.KeepRunning()) {
            // Caught here, so that what the benchmark has started is stopped as its stack unwinds, and the next one
            // still runs.
            try {
                body();
            } catch (const std::exception& error) {
                couldNotMeasure(name, describe(error));
                ++failures;
            }
        }
    })->Iterations(1);
    return true;
}

int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SilentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return failures == 0 ? 0 : 1;
}

} // namespace lumvane::bench
