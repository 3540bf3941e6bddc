#include "ui/agent/DiffText.h"

#include "support/Bench.h"
#include "support/ui/Screen.h"

#include <QScrollBar>

using namespace lumvane;

namespace {

QString diff(int lines)
{
    return QString(
               "-    const total = round(cart.subtotal) - discount;\n+    const total = round(subtotal - discount);\n")
        .repeated(lines / 2);
}

// From one place in the text to another, painted.
double jumpingAmong(int lines)
{
    constexpr int jumps = 40;
    auto* text = new DiffText(diff(lines));
    const test::Screen screen(text, {860, 570});
    QScrollBar* bar = text->verticalScrollBar();
    const auto jump = [&] {
        for (int step = 1; step <= jumps; ++step) {
            bar->setValue(bar->maximum() * step / jumps);
            text->viewport()->repaint();
        }
    };
    return bench::milliseconds(jump, 1) / jumps;
}

} // namespace

LUMVANE_BENCH(longDiff)
{
    const QString longest = diff(DiffText::mostLines);
    bench::report("Filling the changes sheet with 20,000 lines", bench::milliseconds([&] { DiffText{longest}; }), "ms");
    const double jump = jumpingAmong(DiffText::mostLines);
    bench::report("Scrolling them, a frame", jump, "ms");
    bench::report("The same against 2,000 lines", jump / jumpingAmong(2'000), "×", bench::atMost(2));
}
