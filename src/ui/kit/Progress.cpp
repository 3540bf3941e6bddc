/*
 * Paints three signs of work in progress. PixelLoader and Spinner store no animation state: at
 * each paint, stepOf turns the clock's frame into a step, and the picture follows from that.
 * ProgressBar draws a fraction instead, independent of the clock.
 */
#include "ui/kit/Progress.h"

#include "ui/kit/SpriteClock.h"

namespace lumvane {
namespace {

constexpr int squares = 4;
constexpr int spokes = 8;

int stepOf(QWidget* widget, double interval, int steps)
{
    // The small addition keeps a quotient such as 2.9999999 from being cut to 2. The remainder is
    // taken in 64 bits, before the result is narrowed to int.
    return static_cast<int>(static_cast<qint64>(SpriteClock::frame(widget, interval) / interval + 0.001) % steps);
}

} // namespace

PixelLoader::PixelLoader(const Value<Color>& color, int side)
    : m_side(side)
{
    Widgets::setDecorative(this);
    rigid().paintWith(m_color, color);
    onChange(this, Theme::reducesMotion, [this](bool) { update(); });
}

QSize PixelLoader::sizeHint() const
{
    // Squares with gaps of half a side, rounded up: a side of 4 gives 22, four squares and three
    // gaps of 2.
    return QSize((m_side * (3 * squares - 1) + 1) / 2, m_side).grownBy(contentsMargins());
}

void PixelLoader::paintEvent(QPaintEvent*)
{
    const bool still = Theme::reducesMotion();
    // No index equals -1, so without motion all squares get the same opacity.
    const int lit = still ? -1 : stepOf(this, SpriteClock::beat, squares);
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    for (int index = 0; index < squares; ++index)
        painter.fillRect(QRectF(index * m_side * 1.5, 0, m_side, m_side),
                         m_color.opacity(still              ? 0.7
                                             : index == lit ? 1
                                                            : 0.25)
                             .resolved());
}

Spinner::Spinner(int side)
    : m_side(side)
{
    rigid().named("In progress");
}

QSize Spinner::sizeHint() const
{
    return QSize(m_side, m_side).grownBy(contentsMargins());
}

void Spinner::paintEvent(QPaintEvent*)
{
    const int head = stepOf(this, SpriteClock::beat / 2, spokes);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(contentsRect()).center());
    painter.rotate(head * 360.0 / spokes);
    for (int behind = 0; behind < spokes; ++behind) {
        // Fades from 1 at the head to about 0.26 at the last spoke; each turn back by 45 degrees
        // reaches the next older one.
        const Color color = Theme::muted.opacity(1 - 0.85 * behind / spokes);
        painter.setPen(QPen(color.resolved(), m_side / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -0.24 * m_side), QPointF(0, -0.43 * m_side));
        painter.rotate(-360.0 / spokes);
    }
}

ProgressBar::ProgressBar(const Value<double>& fraction, const Value<Color>& color)
{
    fixedHeight(6).fillWidth().capsule(Theme::raised);
    paintWith(m_fraction, fraction).paintWith(m_color, color);
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    Widget::paintEvent(event);
    // Written as a negation so that NaN, too, leaves the bar empty.
    if (!(m_fraction > 0))
        return;
    QPainter painter(this);
    // Rounded at both ends however little it holds, and cut at the fraction.
    const double filled = std::min(m_fraction, 1.0) * width();
    // At 1% of a width of 300 the clip is 3 wide, while the shape below stays 6 wide, the bar's
    // height, and keeps its round end.
    painter.setClipRect(QRectF(0, 0, filled, height()));
    Decoration{.fill = Theme::light(m_color), .radius = backdrop().radius}.paint(
        painter, QRectF(0, 0, std::max<double>(filled, height()), height()));
}

} // namespace lumvane
