#include "core/conversation/Markdown.h"

#include "support/Bench.h"

using namespace lumvane;

namespace {

double cost(const QString& message)
{
    return bench::milliseconds([&] { benchmark::DoNotOptimize(Markdown::blocks(message)); });
}

// The time per byte at 1 MB against that at 100 KB: 1 when it grows linearly, 10 when quadratically.
double growth(const QString& head, const QString& piece)
{
    const qsizetype count = 100'000 / piece.size();
    return cost(head + piece.repeated(10 * count)) / cost(head + piece.repeated(count)) / 10;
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
    bench::report("Markdown per byte, 1 MB against 100 KB: mixed", growth("", answer), "×", linear);
    bench::report("Markdown per byte, 1 MB against 100 KB: one table", growth("a|b\n-|-\n", "| some cell | `12` |\n"),
                  "×", linear);
    bench::report("Markdown per byte, 1 MB against 100 KB: one paragraph", growth("", "a line with *some* words\n"),
                  "×", linear);
}
