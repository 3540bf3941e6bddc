/*
 * Shows agents, the shared folder and skills as child widgets, with the links between them painted
 * underneath. The constructor makes the widgets once from a fixed inventory. arrange() then asks
 * SkillMapLayout for the points, places the widgets and stores the links in m_lines, and
 * paintEvent() only strokes what is stored there. Tiles and labels write the clicked target to
 * m_focus, and a change of focus runs arrange() again, so the lit links follow the click.
 */
#include "ui/skills/SkillMap.h"

#include "base/Names.h"
#include "base/Paths.h"
#include "platform/Links.h"
#include "ui/art/KinnSprite.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SpriteClock.h"
#include "ui/kit/StatusColor.h"
#include "ui/skills/AgentSessions.h"

#include <cmath>

namespace lumvane {
namespace {

using Line = SkillMapLayout::Line;

constexpr double tripSeconds = 1.6;
constexpr int squareSide = 6;

Child hub()
{
    // Skills::shared is relative to the home folder: it is joined to it here and shown after "~/"
    // below.
    const auto open = [] { Links::open(QUrl::fromLocalFile(Paths::join(Paths::home(), Skills::shared))); };
    const Stack words = Column{make<Text>("Shared skills", TextStyle::fine).pixel(),
                               // A path reads whole: it never breaks at a slash.
                               make<Text>(QString("~/") + Skills::shared, TextStyle::footnote).mono().lines(1).rigid()};
    return make<Clickable>(Stack(words)
                               .alignCenter()
                               .spacing(Space::stacked)
                               .padding(Space::items, Space::parts)
                               .card(Theme::raised),
                           open)
        .flat()
        .help("Open the shared skills folder");
}

// A click focuses `target`, and the next one nothing.
Clickable& focusButton(const Live<SkillFocus>& focus, const SkillFocus& target, const Child& content)
{
    // Compares kind and key together, so an agent and a skill of the same name don't light each
    // other. The default SkillFocus that a second click sets is of kind `none` and equals no
    // target.
    const auto focused = [=] { return *focus == target; };
    return make<Clickable>(content, [=] { focus.set(*focus == target ? SkillFocus() : target); })
        .selected(focused)
        .flat()
        .fillColor([=] { return focused() ? Theme::raised : Theme::clear; });
}

Text& focusTitle(const Live<SkillFocus>& focus, const SkillFocus& target, const QString& title, TextStyle style)
{
    return make<Text>(title, style).lines(1).weight([=] { return *focus == target ? QFont::DemiBold : QFont::Normal; });
}

// Qt counts dashes in pen widths, so 4 / 1.5 gives dashes and gaps of 4 pixels at this width. The
// flat cap matters: a square or round one would lengthen each dash into its gap.
QPen dashedPen()
{
    constexpr double width = 1.5;
    QPen pen(Theme::coral.resolved(), width, Qt::SolidLine, Qt::FlatCap);
    pen.setDashPattern({4 / width, 4 / width});
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

SkillMap::SkillMap(Skills::Inventory inventory, Live<SkillFocus> focus, const LocalSessionStore& local,
                   Live<int> visibleHeight)
    : m_inventory(std::move(inventory))
    , m_focus(std::move(focus))
    , m_visibleHeight(std::move(visibleHeight))
    , m_hub(adopt(hub()))
{
    // Built in the body, since tile() and label() read m_inventory and m_focus. Agent ids and
    // skill names must be unique, because arrange() finds each widget's point by that key.
    for (const Skills::Agent& agent : m_inventory.agents)
        m_tiles.insert(agent.id, adopt(tile(agent, local)));
    for (const Skills::Skill& skill : m_inventory.skills)
        m_labels.insert(skill.name, adopt(label(skill)));
    // Keeps the map tall enough for the narrowest step between skills, however little of it is in
    // sight.
    fill().minHeight(SkillMapLayout::leastHeight(m_inventory));
    // Reduced motion moves no widget, but it is watched too because arrange() ends with a repaint,
    // and painting decides whether squares travel along the links.
    onChange(
        this, [this] { return std::tuple(*m_focus, *m_visibleHeight, Theme::reducesMotion()); },
        [this](const auto&) { arrange(); });
}

// The map becomes the Qt parent, so it deletes the widget, and arrange() can place it in the map's
// own coordinates. The returned pointer doesn't own anything.
QWidget* SkillMap::adopt(const Child& child)
{
    child.widget()->setParent(this);
    return child.widget();
}

Child SkillMap::tile(const Skills::Agent& agent, const LocalSessionStore& local) const
{
    const SkillFocus target = SkillFocus::agent(agent.id);
    const AgentSessions sessions{local, agent.id};
    // Working sessions go before open ones, and those before the number of skills: with three open
    // and one of them working, the tile says "1 working". The skill count is taken once, as the
    // inventory never changes, while the sessions are counted at every call.
    const auto status = [sessions, skills = m_inventory.skillsOf(agent).size()]() -> std::pair<Color, QString> {
        if (const qsizetype working = sessions.working())
            return {statusColor(ClaudeSession::Activity::working), QString::number(working) + " working"};
        if (const qsizetype open = sessions.open())
            return {Theme::sky, QString::number(open) + " open"};
        return {Theme::muted, QString::number(skills) + " skills"};
    };
    const auto motion = [sessions] { return sessions.working() > 0 ? KinnMotion::busy : KinnMotion::still; };
    return focusButton(m_focus, target,
                       Column{
                           make<KinnSprite>(agent.title, agent.tool(), 2, motion),
                           focusTitle(m_focus, target, agent.title, TextStyle::fine),
                           Row{make<StatusLight>([status] { return status().first; }, 6),
                               make<Text>([status] { return status().second; }, TextStyle::footnote).lines(1)}
                               .spacing(Space::beside),
                       }
                           .alignCenter()
                           .spacing(Space::tileLines)
                           .padding(Space::beside));
}

Child SkillMap::label(const Skills::Skill& skill) const
{
    const SkillFocus target = SkillFocus::skill(skill.name);
    // A skill that two of three agents have shows "2/3", in coral as long as the inventory reports
    // an agent missing it.
    const QString count = QString::number(skill.agents.size()) + u'/' + QString::number(m_inventory.agents.size());
    const Color countColor = m_inventory.missing(skill).isEmpty() ? Theme::muted : Theme::coral;
    Clickable& button = focusButton(m_focus, target,
                                    Row{focusTitle(m_focus, target, Names::shown(skill.name), TextStyle::compact),
                                        make<Text>(count, TextStyle::footnote).equalDigits().color(countColor).rigid()}
                                        .spacing(Space::parts)
                                        .padding(Space::parts, Space::stacked));
    if (!skill.summary.isEmpty())
        button.help(skill.summary);
    return Row{button.rounded(Corner::control)};
}

void SkillMap::arrange()
{
    // The width is fixed by the layout and the height follows from the content, so a part grows
    // evenly above and below its centre.
    const auto place = [](QWidget* part, QPoint centre, int width) {
        const int height = part->heightForWidth(width);
        part->setGeometry(centre.x() - width / 2, centre.y() - height / 2, width, height);
    };
    const SkillMapLayout points = SkillMapLayout::of(m_inventory, size(), *m_visibleHeight);
    place(m_hub, points.hub, SkillMapLayout::hubWidth);
    for (const auto& [id, part] : m_tiles.asKeyValueRange())
        place(part, points.agents[id], SkillMapLayout::tileWidth);
    // A skill's point is the middle of its label's left edge, while place() wants a centre. At x
    // 360 the centre moves by 110 to 470, and the label starts at 360 again.
    for (const auto& [name, part] : m_labels.asKeyValueRange())
        place(part, points.skills[name] + QPoint(SkillMapLayout::labelWidth / 2, 0), SkillMapLayout::labelWidth);
    // Taken from the same points as the widgets, so links and parts can't drift apart. The repaint
    // is asked for explicitly because a new focus may change only the links.
    m_lines = points.lines(m_inventory, *m_focus);
    update();
}

void SkillMap::resizeEvent(QResizeEvent*)
{
    arrange();
}

void SkillMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes all links of one look and returns their curves, so that the squares below run along
    // exactly what was drawn as lit.
    const auto stroke = [&](Line::Look look, const QPen& pen) {
        const auto lines = Lists::filtered(m_lines, [look](const Line& line) { return line.look == look; });
        const QList<QPainterPath> curves = Lists::mapped(lines, &Line::curve);
        for (const QPainterPath& curve : curves)
            painter.strokePath(curve, pen);
        return curves;
    };
    // Links end where they meet a tile, the hub or a label, without caps beyond.
    const auto solid = [](Color color, double width) {
        return QPen(color.resolved(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    };
    // Plain links go first and lit ones last, so a lit link stays on top where they cross. Any
    // focus fades the plain ones to half.
    stroke(Line::Look::plain, solid(Theme::line.opacity(*m_focus == SkillFocus() ? 1 : 0.5), 1));
    stroke(Line::Look::missing, dashedPen());
    const QList<QPainterPath> lit = stroke(Line::Look::lit, solid(Theme::sky, 2));
    // With nothing lit, or with reduced motion, painting ends before the clock is read.
    if (lit.isEmpty() || Theme::reducesMotion())
        return;

    // The part of the trip done so far, from 0 up to but not including 1: a clock at 2.0 leaves
    // 0.4 of 1.6, so 0.25. All squares share it and arrive together, the ones on longer curves
    // moving faster.
    const double phase = std::fmod(SpriteClock::frame(this, SpriteClock::smooth), tripSeconds) / tripSeconds;
    for (const QPainterPath& curve : lit) {
        // A percent of a curve is a step of its parameter; the squares move at one speed along the length.
        const QPoint at = curve.pointAtPercent(curve.percentAtLength(phase * curve.length())).toPoint();
        painter.fillRect(at.x() - squareSide / 2, at.y() - squareSide / 2, squareSide, squareSide,
                         Theme::goldFill.resolved());
    }
}

// A left press that reaches the map itself, not one taken by a tile or label, clears the focus.
void SkillMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_focus.set({});
}

} // namespace lumvane
