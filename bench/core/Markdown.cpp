#include "core/conversation/Markdown.h"

#include "support/Bench.h"

using namespace lumvane;

namespace {

double cost(const QString& message, int times = 1, int runs = 5)
{
    return bench::milliseconds(
        [&] {
            for (int turn = 0; turn < times; ++turn)
                benchmark::DoNotOptimize(Markdown::blocks(message));
        },
        runs);
}

// One message of 4 MB against ten of 400 KB: 1 when the cost grows linearly, 10 when quadratically. Both sides take
// about as long and outgrow the processor's cache, so neither load nor the cache favours one.
bench::Ratio growth(const QString& head, const QString& piece)
{
    const qsizetype count = 400'000 / piece.size();
    const QString large = head + piece.repeated(10 * count);
    const QString small = head + piece.repeated(count);
    return bench::compare([&] { return cost(large, 1, 1); }, [&] { return cost(small, 10, 1); });
}

} // namespace

LUMVANE_BENCH(markdown)
{
    const QString answer = R"(## What changed

The **parser** now keeps `raw` links, see [the notes](docs/notes.md) and https://example.com/a.

1. First step
   - a *nested* point

> A quoted line

| File | Lines |
|:-----|------:|
| a.cpp | 12 |

```cpp
int main() { }
```

)";
    const auto linear = bench::atMost(2.5);
    bench::report("Markdown, a 5 KB answer", cost(answer.repeated(5'000 / answer.size())), "ms");
    bench::report("Markdown per byte, 4 MB against 400 KB: mixed", growth("", answer), linear);
    bench::report("Markdown per byte, 4 MB against 400 KB: one table", growth("a|b\n-|-\n", "| some cell | `12` |\n"),
                  linear);
    bench::report("Markdown per byte, 4 MB against 400 KB: one paragraph", growth("", "a line with *some* words\n"),
                  linear);
}
