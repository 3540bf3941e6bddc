/*
 * Measures filling the diff view with its longest text, and whether painting a jump in it stays
 * about as cheap as in a text of 2,000 lines.
 */
#include "ui/agent/DiffText.h"

#include "support/Bench.h"
#include "support/ui/Screen.h"

#include <QScrollBar>

using namespace lumvane;

namespace {

// Each repeat is one removed and one added line, so an odd count loses one.
QString diff(int lines)
{
    return QString(
               "-    const total = round(cart.subtotal) - discount;\n+    const total = round(subtotal - discount);\n")
        .repeated(lines / 2);
}

// The changes sheet's text on a screen of its own, and what a jump from one place in it to another costs, painted.
class Jumping {
public:
    explicit Jumping(int lines)
        : m_text(new DiffText(diff(lines)))
        , m_screen(m_text, {860, 570})
    {
    }

    double frame() const
    {
        constexpr int jumps = 40;
        QScrollBar* bar = m_text->verticalScrollBar();
        return bench::milliseconds(
                   [&] {
                       for (int step = 1; step <= jumps; ++step) {
                           // Multiplies before dividing, as step / jumps alone would be 0 until
                           // the last step. A maximum of 4000 moves by 100 a jump.
                           bar->setValue(bar->maximum() * step / jumps);
                           // Paints at once; update() could merge several jumps into one painting.
                           m_text->viewport()->repaint();
                       }
                   },
                   1)
            / jumps;
    }

private:
    // Must stay before the screen, which is initialised with it.
    DiffText* m_text;
    test::Screen m_screen;
};

} // namespace

LUMVANE_BENCH(longDiff)
{
    const QString longest = diff(DiffText::mostLines);
    bench::report("Filling the changes sheet with 20,000 lines", bench::milliseconds([&] { DiffText{longest}; }), "ms");
    const Jumping most(DiffText::mostLines);
    const Jumping fewer(2'000);
    const bench::Ratio ratio = bench::compare([&] { return most.frame(); }, [&] { return fewer.frame(); });
    bench::report("Scrolling them, a frame", ratio.ours, "ms");
    bench::report("The same against 2,000 lines", ratio, bench::atMost(2));
}
