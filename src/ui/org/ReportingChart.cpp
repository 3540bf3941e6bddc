/*
 * Lays out a workspace as a row of member cards above a row of lanes, and paints the wires between
 * them on its own background. A watch derives the lanes from the chart into shared state, which
 * both the lane row and the painting read. Within a lane, units nest: a card holds a grid of its
 * reports, whose cells are units again. The wires are worked out from the widgets' real positions
 * at each paint, so whatever moves a card or a row has to ask for a repaint.
 */
#include "ui/org/ReportingChart.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "ui/kit/Kit.h"
#include "ui/org/OrgAgentCard.h"
#include "ui/org/Wires.h"

namespace lumvane {
namespace {

using cloud::OrgChart;
using Unit = OrgChart::Unit;
using Align = StackLayout::Align;

constexpr int cardSpacing = 10;

RowList& aligned(RowList& list, Align across)
{
    // The cast is unchecked, so it relies on the list's layout being a StackLayout.
    static_cast<StackLayout*>(list.layout())->setCrossAlign(across);
    return list;
}

RowList& sideBySide(RowList& list, int spacing)
{
    return aligned(list.horizontal().spacing(spacing), Align::start);
}

bool hasReports(const Unit& unit)
{
    return !unit.reports.isEmpty();
}

// Declared ahead because the calls go in a circle: a unit's view holds a grid, the grid holds
// rows, and a row builds unit views.
Child unitView(const OrgAgentCard::Needs& needs, const Live<Unit>& unit);

RowList& unitRow(const OrgAgentCard::Needs& needs, const Value<QList<Unit>>& units, int spacing)
{
    // bind_front keeps its own copy of the needs, so the builder can still run for units that come
    // after this call has returned.
    return sideBySide(make<KeyedList<Unit>>(units, &Unit::id, std::bind_front(unitView, needs)), spacing);
}

// Agents without reports wrap into rows; with a lead among them, all stand side by side.
Child unitGrid(const OrgAgentCard::Needs& needs, const Value<QList<Unit>>& units)
{
    using Line = std::pair<qsizetype, QList<Unit>>;
    const auto lines = [units] {
        const QList<Unit> all = units();
        // A single unit with reports puts the whole list on one line, because the column count
        // then equals its length.
        const qsizetype columns = std::ranges::any_of(all, hasReports) ? all.size() : OrgChart::columns(all.size());
        QList<Line> result;
        for (qsizetype first = 0; first < all.size(); first += columns)
            result.append({first, all.mid(first, columns)});
        return result;
    };
    const auto build = [needs](Live<Line> line) -> Child {
        return unitRow(needs, line.of(&Line::second), cardSpacing);
    };
    return aligned(make<KeyedList<Line>>(lines, &Line::first, build).spacing(cardSpacing), Align::center);
}

// An agent's card, and under it a box of those who report to it.
Child unitView(const OrgAgentCard::Needs& needs, const Live<Unit>& unit)
{
    // The nesting ends at an agent without reports, whose grid gets no lines and so builds no
    // further units.
    return Column{
        make<OrgAgentCard>(needs, unit.of(&Unit::agent), unit.of(hasReports)),
        make<Divider>(Qt::Vertical).fixedHeight(12).visibleWhen(unit.of(hasReports)),
        Row{unitGrid(needs, unit.of(&Unit::reports))}.padding(Space::items).card(Theme::clear),
    }
        .spacing(0)
        .alignCenter();
}

Child laneView(const OrgAgentCard::Needs& needs, const Live<OrgChart::Lane>& lane)
{
    const auto header =
        Row{
            make<Text>([lane] { return Names::shown(lane->name.toUpper()); }, TextStyle::badge).kerning(0.5),
            make<Text>([lane] { return QString::number(lane->count); }, TextStyle::badge).muted(),
        }
            .spacing(Space::parts);
    return Column{header, unitRow(needs, lane.of(&OrgChart::Lane::leads), 12),
                  unitGrid(needs, lane.of(&OrgChart::Lane::solo))}
        .spacing(Space::group)
        .alignCenter()
        .padding(Space::group)
        .card(Theme::panel)
        .named([lane] { return Names::shown(lane->name); });
}

Child memberCard(const Live<OrgChart::Member>& member)
{
    const auto initial = [member] { return Strings::prefix(member->name, 1).toUpper(); };
    return Row{
        Row{make<Text>(initial, TextStyle::badge).color(Theme::night)}.alignCenter().fixedSize(30, 30).fillColor(
            Theme::ink),
        Column{make<Text>([member] { return Names::shown(member->displayName()); }).semibold().lines(1),
               make<Text>(member.of(&OrgChart::Member::roleLabel), TextStyle::caption)}
            .spacing(Space::stacked),
    }
        .spacing(Space::rows)
        .padding(Space::rows)
        .fixedWidth(OrgAgentCard::cardWidth)
        .card()
        .oneElement();
}

} // namespace

ReportingChart::ReportingChart(const OrgAgentCard::Needs& needs, const Live<OrgChart>& chart)
{
    // The lanes are worked out here once for each change of the chart, and kept for the row, the
    // empty text and the painting. The repaint is asked for as well, since new owners alter the
    // wires even where no card moves.
    watch(this, [this, chart] {
        m_lanes.set(chart->lanes());
        update();
    });
    // Members can be absent altogether, which is drawn like an empty list.
    const auto members = [chart] { return chart->members.value_or(QList<OrgChart::Member>()); };
    const auto member = [this](Live<OrgChart::Member> each) -> Child { return wired(memberCard(each)); };
    const auto lane = [this, needs](Live<OrgChart::Lane> each) -> Child { return wired(laneView(needs, each)); };
    m_memberRow = sideBySide(make<KeyedList<OrgChart::Member>>(members, &OrgChart::Member::id, member), 14);
    m_laneRow = sideBySide(make<KeyedList<OrgChart::Lane>>(m_lanes, &OrgChart::Lane::id, lane), 16);
    // The rows are wired as well as the cards in them. A card keeps its position within its row
    // when the row itself shifts, so it would get no move event of its own.
    Column{
        wired(m_memberRow),
        wired(m_laneRow),
        make<Text>("No agents in this workspace yet.").muted().visibleWhen([this] { return m_lanes->isEmpty(); }),
    }
        .spacing(Wires::gap)
        .alignCenter()
        .padding(0, 0, 0, Space::group)
        .attachTo(this);
}

void ReportingChart::paintEvent(QPaintEvent*)
{
    // Wires are gathered into one region before painting, so a stretch shared by two owners of a
    // lane is filled once. A wire is left out when either of its ends has no row.
    QRegion wires;
    for (const OrgChart::Lane& lane : *m_lanes) {
        const std::optional<QRect> to = placeOf(m_laneRow, lane.key);
        for (const Uuid& owner : lane.owners) {
            if (const std::optional<QRect> from = placeOf(m_memberRow, owner.lower()); from && to)
                wires += Wires::reporting(*from, *to);
        }
    }
    Wires::paint(this, wires);
}

QWidget* ReportingChart::wired(const Child& child)
{
    // The wires belong to this widget and not to the child, so a child that moves or grows must
    // trigger a repaint here. Returning false lets the event go on to the child.
    Widgets::onEvent(child.widget(), [this](QEvent* event) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            update();
        return false;
    });
    return child.widget();
}

std::optional<QRect> ReportingChart::placeOf(const RowList* list, const QString& key) const
{
    // The position is mapped from the row's own corner into this widget's coordinates, which are
    // those the painter uses. mapTo needs this widget to be an ancestor of the row.
    const QWidget* row = list->row(key);
    return row ? std::optional(QRect(row->mapTo(this, QPoint()), row->size())) : std::nullopt;
}

} // namespace lumvane
