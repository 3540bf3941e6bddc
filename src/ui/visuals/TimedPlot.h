#pragma once

#include "ui/kit/Stack.h"
#include "ui/visuals/PlotLayout.h"

namespace lumvane {

// Lines or columns over time, with a read-out of the values at the time under the pointer.
class TimedPlot : public View {
public:
    TimedPlot(AgentChart chart, AgentChart::Plot plot);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Time = std::pair<QDateTime, double>;

    void pointAt(const std::optional<Time>& time);
    void paintValueAxis(QPainter& painter) const;
    void paintTimeAxis(QPainter& painter) const;
    void paintMarks(QPainter& painter) const;
    void paintReadOut(QPainter& painter, const Time& time) const;

    AgentChart m_chart;
    AgentChart::Plot m_plot;
    QRectF m_area;
    PlotLayout::Timed m_layout;
    QStringList m_timeLabels;
    std::optional<Time> m_pointed;
};

} // namespace lumvane
