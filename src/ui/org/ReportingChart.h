#pragma once

#include "core/cloud/OrgChart.h"
#include "ui/kit/Stack.h"
#include "ui/org/OrgAgentCard.h"

namespace lumvane {

class RowList;

// A workspace's members above one lane of agents for each department, wired to the lanes that answer to them.
class ReportingChart : public View {
public:
    ReportingChart(const OrgAgentCard::Needs& needs, const Live<cloud::OrgChart>& chart);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Has the wires follow the widget.
    QWidget* wired(const Child& child);
    std::optional<QRect> placeOf(const RowList* list, const QString& key) const;

    Live<QList<cloud::OrgChart::Lane>> m_lanes;
    RowList* m_memberRow;
    RowList* m_laneRow;
};

} // namespace lumvane
