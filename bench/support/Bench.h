#pragma once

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

bool add(const char* name, void (*body)());
int run(int argc, char** argv);

} // namespace lumvane::bench
