/*
 * Puts a plot's name, its legend and its drawing in one column. The chart's form decides twice:
 * `PlotText::legend` picks the entries by it, and `drawing` the view. Legend swatches and share
 * parts both get their colours from `PlotView::color`, which starts over when the positions outrun
 * the theme's series.
 */
#include "ui/visuals/PlotView.h"

#include "ui/kit/Text.h"
#include "ui/visuals/BarList.h"
#include "ui/visuals/PlotText.h"
#include "ui/visuals/TimedPlot.h"

namespace lumvane {
namespace {

class ShareStrip : public View {
public:
    explicit ShareStrip(AgentChart::Plot plot)
        : m_plot(std::move(plot))
    {
        fillWidth().fixedHeight(28).padding(0, Space::tileLines);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // `contentsRect` leaves out the padding set in the constructor, so the parts are laid out
        // in less than the 28 pixels.
        for (const auto& [part, color] : PlotLayout::shares(m_plot, contentsRect()))
            painter.fillRect(part, PlotView::color(color));
    }

private:
    AgentChart::Plot m_plot;
};

Child legend(const QStringList& entries)
{
    // A single entry has nothing to be told apart from, so it gets no legend.
    if (entries.size() < 2)
        return nullptr;
    FlowRow row{};
    for (qsizetype position = 0; position < entries.size(); ++position) {
        row.add(Row{make<View>().fixedSize(9, 9).fillColor(PlotView::color(position), Corner::swatch),
                    make<Text>(entries[position], TextStyle::caption).lines(1)}
                    .spacing(Space::tagParts));
    }
    return row.spacing(Space::group);
}

Child drawing(const AgentChart& chart, const AgentChart::Plot& plot)
{
    if (chart.form == AgentChart::Form::bars)
        return make<BarList>(plot, chart.unit);
    if (chart.form == AgentChart::Form::share)
        return make<ShareStrip>(plot);
    // Every form other than bars and share is drawn over time.
    return make<TimedPlot>(chart, plot);
}

} // namespace

PlotView::PlotView(const AgentChart& chart, const AgentChart::Plot& plot)
{
    Column{make<Text>(plot.name, TextStyle::detail).medium(), legend(PlotText::legend(chart.form, plot)),
           drawing(chart, plot)}
        .attachTo(this);
}

} // namespace lumvane
