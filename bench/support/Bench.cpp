/*
 * Registers benchmark bodies with Google Benchmark, runs them and prints their results as table
 * rows on standard output. The library only selects and calls the bodies; its own timings are
 * discarded, and the figures come from the helpers here. A comparison goes through inRounds, which
 * collects figures per contender, then ratio, which condenses them, then report, which judges the
 * median against the goal.
 */
#include "support/Bench.h"

#include "base/Failure.h"
#include "base/Format.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iostream>

namespace lumvane::bench {
namespace {

// Returning true from ReportContext lets the runs go ahead.
class SilentReporter : public benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override { }
};

// Counts bodies that threw. A missed goal only shows in its row and leaves the exit code at 0.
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

// A row of the table; the goal is judged by `figure`.
void row(const QString& what, const QString& shown, double figure, const QString& unit, Goal goal)
{
    QString wanted;
    QString verdict;
    if (goal.kind != Goal::Kind::none) {
        const bool upper = goal.kind == Goal::Kind::atMost;
        wanted = (upper ? "≤ " : "≥ ") + amount(goal.limit, unit);
        // A figure equal to the limit meets the goal.
        verdict = (upper ? figure <= goal.limit : figure >= goal.limit) ? "met" : "missed";
    }
    std::cout << QString("| %1 | %2 | %3 | %4 |").arg(what, shown, wanted, verdict).toStdString() << std::endl;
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
    row(what, amount(figure, unit), figure, unit, goal);
}

// Needs at least one run, since the middle of an empty vector doesn't exist. With an even number
// it takes the upper of the two middle times.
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

namespace {

double median(QList<double> figures)
{
    std::ranges::sort(figures);
    return figures.isEmpty() ? 0 : figures[figures.size() / 2];
}

} // namespace

Ratio ratio(QList<double> ours, QList<double> theirs)
{
    QList<double> ratios;
    // Divides figures of the same round and ignores a surplus on either side. Ours 10, 12 against
    // theirs 5, 4 gives 2 and 3, so the median is 3, while the medians 12 and 5 would give 2.4.
    for (qsizetype round = 0; round < std::min(ours.size(), theirs.size()); ++round)
        ratios << ours[round] / theirs[round];
    if (ratios.isEmpty())
        return {};
    const auto [lowest, highest] = std::ranges::minmax(ratios);
    return {median(ratios), lowest, highest, ratios.size(), median(ours), median(theirs)};
}

QList<QList<double>> inRounds(const QList<std::function<double()>>& contenders, int rounds)
{
    QList<QList<double>> figures(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype turn = 0; turn < contenders.size(); ++turn) {
            // With two contenders, round 0 runs them as 0, 1 and round 1 as 1, 0. Figures are
            // filed by contender, so the turning order doesn't mix them.
            const qsizetype contender = (turn + round) % contenders.size();
            figures[contender] << contenders[contender]();
        }
    }
    return figures;
}

Ratio compare(const std::function<double()>& ours, const std::function<double()>& theirs, int rounds)
{
    const auto figures = inRounds({ours, theirs}, rounds);
    return ratio(figures[0], figures[1]);
}

std::function<double()> timed(std::function<void()> work)
{
    return [work = std::move(work)] { return milliseconds(work, 1); };
}

void report(const QString& what, const Ratio& ratio, Goal goal)
{
    const QString spread = QString(" (%1 to %2 in %3 rounds)")
                               .arg(amount(ratio.lowest, "×"), amount(ratio.highest, "×"))
                               .arg(ratio.rounds);
    row(what, amount(ratio.median, "×") + spread, ratio.median, "×", goal);
}

// Called while statics are initialised, hence the result, which only gives the macro's constant a
// value. The lambda keeps the name as a pointer, so it must outlive the run, as the macro's
// literal does.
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
