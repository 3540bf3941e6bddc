#pragma once

#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

// A benchmark runs once, measures what it compares side by side, and reports rows of the table of scripts/bench.
//
//   LUMVANE_BENCH(newestPage) { bench::report("Newest page, 200 MB against 2 MB", big / small, "×", bench::atMost(2));
//   }
#define LUMVANE_BENCH(name)                                                                                            \
    static void name();                                                                                                \
    [[maybe_unused]] static const bool name##Registered = lumvane::bench::add(#name, name);                            \
    static void name()

namespace lumvane::bench {

struct Goal {
    enum class Kind { none, atMost, atLeast };

    Kind kind = Kind::none;
    double limit = 0;
};

Goal atMost(double limit);
Goal atLeast(double limit);

void report(const QString& what, double figure, const QString& unit, Goal goal = {});

// The median wall-clock time of `work`, in milliseconds.
double milliseconds(const std::function<void()>& work, int runs = 5);

// How one contender compares with another, from rounds in which each was measured once: the median of the rounds'
// ratios, the lowest and the highest of them, and each contender's median figure.
struct Ratio {
    double median = 0;
    double lowest = 0;
    double highest = 0;
    qsizetype rounds = 0;
    double ours = 0;
    double theirs = 0;
};
Ratio ratio(QList<double> ours, QList<double> theirs);

// The contenders' figures, round by round: each round measures every contender once, in an order that turns from
// round to round, so that a change of load between rounds meets them all alike.
QList<QList<double>> inRounds(const QList<std::function<double()>>& contenders, int rounds = 7);
Ratio compare(const std::function<double()>& ours, const std::function<double()>& theirs, int rounds = 7);
// A measure of `work` for a round: its wall-clock time in milliseconds, once.
std::function<double()> timed(std::function<void()> work);

// "1.04× (0.97 to 1.12 in 7 rounds)"; the goal is met by the median.
void report(const QString& what, const Ratio& ratio, Goal goal = {});

bool add(const char* name, void (*body)());
int run(int argc, char** argv);

} // namespace lumvane::bench
