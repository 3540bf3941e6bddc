/*
 * Times five words against one Completions object, built beforehand from 50,000 made-up paths, and
 * holds the slowest to 16 ms.
 */
#include "core/conversation/Completions.h"

#include "support/Bench.h"

using namespace lumvane;

LUMVANE_BENCH(completeAPath)
{
    QStringList files;
    for (int index = 0; index < 50'000; ++index)
        files << QString("packages/module%1/src/components/Widget%2.tsx").arg(index % 300).arg(index);
    const Completions completions({}, files);

    double slowest = 0;
    // The maximum counts, so one slow word can't hide behind four fast ones.
    for (const QString text : {"@", "@pack", "@widget4", "@components", "@nothing-like-it"})
        slowest =
            std::max(slowest, bench::milliseconds([&] { benchmark::DoNotOptimize(completions.matches(text, 6)); }));
    bench::report("Completing \"@\" over 50,000 paths, the slowest word", slowest, "ms", bench::atMost(16));
}
