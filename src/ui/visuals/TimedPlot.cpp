/*
 * Draws a plot over time with its two axes, its marks and a card of values at the pointed time.
 * Each resize works out the area, the layout and the time labels, and painting only reads them.
 * Mouse moves pick the nearest time from that layout and cause a repaint only when it changes.
 */
#include "ui/visuals/TimedPlot.h"

#include "base/Lists.h"
#include "ui/kit/TextStyle.h"
#include "ui/visuals/PlotText.h"
#include "ui/visuals/PlotView.h"

#include <QMouseEvent>

namespace lumvane {
namespace {

constexpr int gap = 6;
constexpr int betweenTimes = 28;

int widestOf(const QStringList& texts, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Where something that wants to be centred on `x` starts, so that it stays within `room`.
double centredWithin(double x, double width, double room)
{
    // With a width of 60 and a room of 200, an `x` of 10 gives 0 and one of 190 gives 140.
    // Something wider than the room starts at 0 and runs over on the right.
    return std::max(std::min(x - width / 2, room - width), 0.0);
}

} // namespace

TimedPlot::TimedPlot(AgentChart chart, AgentChart::Plot plot)
    : m_chart(std::move(chart))
    , m_plot(std::move(plot))
{
    fillWidth().fixedHeight(220).named(m_plot.name.isEmpty() ? m_chart.title : m_plot.name);
    setFont(TextStyle::caption.font());
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
}

void TimedPlot::resizeEvent(QResizeEvent*)
{
    // The value labels come first, because the widest of them sets the left edge of the area, and
    // the layout needs the area.
    const QStringList values = Lists::mapped(PlotLayout::valueTicks(m_chart, m_plot),
                                             [this](double value) { return PlotText::label(value, m_chart.unit); });
    const int line = fontMetrics().height();
    // Half a line is kept free above, as a label centred on the topmost value reaches that far
    // over it. The room below holds the time labels.
    m_area = rect().adjusted(widestOf(values, fontMetrics()) + gap, line / 2, 0, -line - gap);
    m_layout = PlotLayout::timed(m_chart, m_plot, m_area);
    m_timeLabels = PlotText::times(Lists::mapped(m_layout.times, &Time::first));
    // The pointed time carries an x from the former layout.
    m_pointed.reset();
}

void TimedPlot::mouseMoveEvent(QMouseEvent* event)
{
    pointAt(PlotLayout::nearest(m_layout, m_plot, event->position().x()));
}

void TimedPlot::leaveEvent(QEvent*)
{
    pointAt({});
}

void TimedPlot::pointAt(const std::optional<Time>& time)
{
    // `std::exchange` stores the new time and returns the old one, so moves that stay nearest to
    // the same time cost no repaint.
    if (std::exchange(m_pointed, time) != time)
        update();
}

void TimedPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintValueAxis(painter);
    paintTimeAxis(painter);
    // The marks switch antialiasing on for the rest of the painting, so the axes come before them
    // and the read-out, which covers them, after.
    paintMarks(painter);
    if (m_pointed)
        paintReadOut(painter, *m_pointed);
}

void TimedPlot::paintValueAxis(QPainter& painter) const
{
    const int line = fontMetrics().height();
    painter.setPen(Theme::muted);
    for (const auto& [value, y] : m_layout.values) {
        // Rounded down to a whole coordinate, so that the thin line isn't spread over two rows.
        painter.fillRect(QRectF(m_area.left(), std::floor(y), m_area.width(), 1), Theme::line.opacity(0.5));
        painter.drawText(QRectF(0, y - line / 2.0, m_area.left() - gap, line), Qt::AlignRight | Qt::TextDontClip,
                         PlotText::label(value, m_chart.unit));
    }
}

void TimedPlot::paintTimeAxis(QPainter& painter) const
{
    const int slot = widestOf(m_timeLabels, fontMetrics()) + betweenTimes;
    double free = 0;
    painter.setPen(Theme::muted);
    for (qsizetype index = 0; index < m_timeLabels.size(); ++index) {
        const double x = m_layout.times[index].second;
        // Labels that would crowd the last one drawn are left out. If the widest takes 40, a slot
        // is 68: after a label at 50, the next is drawn at 118 or later.
        if (x < free)
            continue;
        free = x + slot;
        // The first and last labels move inwards rather than being cut off at the view's edge.
        const double left = centredWithin(x, fontMetrics().horizontalAdvance(m_timeLabels[index]), width());
        painter.drawText(QPointF(left, m_area.bottom() + gap + fontMetrics().ascent()), m_timeLabels[index]);
    }
}

void TimedPlot::paintMarks(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [column, color] : m_layout.columns)
        Decoration{.fill = PlotView::color(color), .radius = Corner::swatch}.paint(painter, column);
    for (const auto& [points, color] : m_layout.lines) {
        // A polyline through one point shows nothing, so a lone point is drawn as a dot, made
        // round by the pen's cap.
        const bool lone = points.size() == 1;
        painter.setPen(
            QPen(PlotView::color(color).resolved(), lone ? 6 : 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        lone ? painter.drawPoints(points) : painter.drawPolyline(points);
    }
}

void TimedPlot::paintReadOut(QPainter& painter, const Time& time) const
{
    constexpr int betweenLines = 2;
    constexpr QMargins insets(6, 6, 6, 6);
    painter.fillRect(QRectF(std::floor(time.second), m_area.top(), 1, m_area.height()), Theme::line);

    const QStringList lines = PlotText::readOut(m_plot, m_chart.unit, time.first);
    const int pitch = fontMetrics().height() + betweenLines;
    // The last line has no space after it: three lines of height 14 take 3 * 16 - 2 = 46, and 58
    // with the insets.
    const QSize size = QSize(widestOf(lines, fontMetrics()), int(lines.size()) * pitch - betweenLines).grownBy(insets);
    const QRect card({qRound(centredWithin(time.second, size.width(), width())), 0}, size);
    // A card on an opaque backing, so that the marks beneath don't show through.
    Decoration{.fill = Theme::surface, .radius = Corner::card}.paint(painter, card);
    Decoration{.fill = Theme::well, .border = Theme::line, .radius = Corner::card}.paint(painter, card);
    for (int index = 0; index < lines.size(); ++index) {
        // The first line names the time; the values follow it.
        painter.setPen(index == 0 ? Theme::muted : Theme::ink);
        painter.drawText(card.left() + insets.left(), insets.top() + index * pitch + fontMetrics().ascent(),
                         lines[index]);
    }
}

} // namespace lumvane
