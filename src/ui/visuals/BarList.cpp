#include "ui/visuals/BarList.h"

#include "ui/kit/Text.h"
#include "ui/visuals/PlotLayout.h"
#include "ui/visuals/PlotText.h"
#include "ui/visuals/PlotView.h"

namespace lumvane {
namespace {

class BarArea : public View {
public:
    BarArea(const AgentChart::Plot& plot, const AgentChart::Point& point, const QString& unit)
        : m_plot(plot)
        , m_point(point)
        , m_value(PlotText::label(point.y, unit))
    {
        const bool several = plot.series.size() > 1;
        const QString description = point.x + (several ? ", " + point.series : "") + ": " + m_value;
        fillWidth().fixedHeight(several ? 12 : 18).help(description).named(description);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr double radius = Corner::tag;
        constexpr int gap = 6;
        QPainter painter(this);
        painter.setFont(TextStyle::caption.font());
        const auto [bar, color] = PlotLayout::bar(m_plot, m_point, rect());
        // A value too long for the room after the longest bar moves onto it, and is never cut.
        const int latest = width() - painter.fontMetrics().horizontalAdvance(m_value);

        // The left corners are rounded outside the clip.
        QPainterPath shape;
        shape.addRoundedRect(bar.adjusted(-radius, 0, 0, 0), radius, radius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(QRectF(bar.topLeft(), QPointF(width(), height())));
        painter.fillPath(shape, PlotView::color(color).resolved());
        painter.setClipping(false);
        painter.setPen(Theme::muted);
        painter.drawText(QRectF(std::min<double>(bar.right() + gap, latest), 0, width(), height()),
                         Qt::AlignVCenter | Qt::TextSingleLine, m_value);
    }

private:
    AgentChart::Plot m_plot;
    AgentChart::Point m_point;
    QString m_value;
};

// A row's label, which asks for the width of the widest label of the list, so that every row's bars start at one
// place and the labels give way only where the list is narrower than that.
class RowLabel : public Text {
public:
    explicit RowLabel(const QString& label)
        : Text(label, TextStyle::compact)
    {
        lines(1, Qt::ElideMiddle).help(label).fillWidth().priority();
    }

    int natural() const { return Text::sizeHint().width(); }
    void setColumn(int width)
    {
        m_column = width;
        maxWidth(width);
        updateGeometry();
    }
    QSize sizeHint() const override { return {m_column, Text::sizeHint().height()}; }

private:
    int m_column = 0;
};

} // namespace

BarList::BarList(const AgentChart::Plot& plot, const QString& unit)
{
    Column rows{};
    QList<RowLabel*> titles;
    int widest = 0;
    for (const QString& label : PlotLayout::rows(plot)) {
        RowLabel* title = &make<RowLabel>(label);
        titles << title;
        widest = std::max(widest, title->natural());
        Column bars{};
        for (const AgentChart::Point& point : plot.points) {
            if (point.x == label)
                bars.add(make<BarArea>(plot, point, unit));
        }
        rows.add(Row{title, bars.spacing(Space::stacked)}.spacing(Space::rows));
    }
    for (RowLabel* title : std::as_const(titles))
        title->setColumn(widest);
    rows.attachTo(this);
}

} // namespace lumvane
