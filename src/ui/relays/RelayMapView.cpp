/*
 * Draws the relay map and turns clicks and drags on it into relay drafts. A watch rebuilds the
 * RelayScene when the size, sessions, links or draft change, and setScene() brings the tiles,
 * which are child widgets, in line with it. Curves, letters and the drag line are painted by the
 * map itself from that scene and the session store. New messages are found by comparing logs, and
 * each flies along its curve for a fixed time. Choices go out through Navigation, and come back as
 * a new scene.
 */
#include "ui/relays/RelayMapView.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "ui/art/TownArt.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LayerLayout.h"
#include "ui/kit/PixelArt.h"
#include "ui/kit/SpriteClock.h"
#include "ui/relays/RelayEnds.h"
#include "ui/relays/RelayTile.h"

#include <QMouseEvent>
#include <QTimer>

namespace lumvane {
namespace {

constexpr Duration flightTime = 1400ms;
constexpr qsizetype mostLetters = 20; // on one curve
constexpr int boldDot = 4;
constexpr int faintDot = 3;

// Halving is by whole numbers: a side of 3 reaches one pixel to either side of the point, while a
// side of 4 starts two before it and ends one after.
void paintDot(QPainter& painter, QPointF point, int side, const QColor& color)
{
    painter.fillRect(QRect(point.toPoint() - QPoint(side / 2, side / 2), QSize(side, side)), color);
}

} // namespace

RelayMapView::RelayMapView(const RelaysView::Needs& needs, const Live<QList<RelayMap::Link>>& links)
    : m_needs(needs)
{
    // Without tracking, Qt sends move events only while a button is down, and no curve would light
    // up under the pointer.
    setMouseTracking(true);
    fill();
    // Must come before the watch below, because setScene() stacks the tiles under the overflow
    // menu made here.
    addNotes();

    LocalSessionStore& local = needs.local;
    // The messages already in the log count as seen, so that opening the page doesn't send them
    // all flying.
    for (const Messages::Message& message : local.messages())
        m_logged << message.id;
    onChange(this, [&local] { return local.messages(); }, std::bind_front(&RelayMapView::launch, this));
    // These change what is painted but not where anything stands, so a repaint is enough and the
    // scene stays.
    onChange(
        this, [&local] { return std::tuple(local.waiting(), local.waking(), Theme::reducesMotion()); },
        [this](const auto&) { update(); });
    watch(this, [this, &local, links] {
        const RelayScene scene(*m_size, local.sessions(), *links, m_needs.navigation.relayDraft());
        // Untracked, so that what setScene() and the tiles read doesn't become a reason to build
        // the scene again.
        untracked([&] { setScene(scene); });
    });
}

void RelayMapView::addNotes()
{
    Text* empty = make<Text>("Start a Claude Code, Codex or Antigravity session and it shows here.")
                      .muted()
                      .centered()
                      .padding(Space::columns)
                      .visibleWhen([this] { return m_needs.local.sessions().isEmpty(); });
    // The note lies over the middle of the map, so it must let the pointer through to it.
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    const auto offer = [this](Menu& menu) {
        for (const ClaudeSession& session : *m_overflow)
            menu.item(RelayEnds::menuTitle(m_needs.tools, session), [this, id = session.sessionID] { choose(id); });
    };
    m_overflowMenu = Row{make<Button>([this] { return QString("%1 more").arg(m_overflow->size()); })
                             .borderless()
                             .fontSize(TextStyle::compact.size)
                             .menu(offer)
                             .help("Sessions that don't fit here")}
                         .padding(Space::rows)
                         .visibleWhen([this] { return !m_overflow->isEmpty(); });

    // No widget may cover the map itself, which follows the pointer.
    auto* layers = new LayerLayout;
    setLayout(layers);
    layers->appendFloating(empty, Qt::AlignCenter);
    layers->appendFloating(m_overflowMenu, Qt::AlignLeft | Qt::AlignBottom);
}

void RelayMapView::setScene(RelayScene scene)
{
    m_scene = std::move(scene);
    m_overflow.set(m_scene.overflow);
    // keys() returns a copy, which makes it possible to take tiles out of the hash during the
    // loop.
    for (const QString& id : m_tiles.keys()) {
        if (!m_scene.node(id))
            delete m_tiles.take(id);
    }
    // paintDrag() looks up the dragged node without a check, so a drag must not outlive its tile.
    if (m_drag && !m_tiles.contains(m_drag->from)) {
        m_target.set({});
        m_drag.reset();
    }
    QWidget* previous = nullptr;
    for (const RelayScene::Node& node : std::as_const(m_scene.nodes)) {
        // A tile is kept as long as its id is in the scene, and only moved. Tab order follows the
        // order of the nodes.
        RelayTile* tile = m_tiles.contains(node.id) ? m_tiles[node.id] : addTile(node);
        tile->place(node, m_scene.tileWidth());
        // The highlight of a chosen tile must not cover its neighbours.
        tile->isInDraft() ? tile->lower() : tile->stackUnder(m_overflowMenu);
        if (previous)
            setTabOrder(previous, tile);
        previous = tile;
    }
    update();
}

RelayTile* RelayMapView::addTile(const RelayScene::Node& node)
{
    const QString id = node.id;
    auto* tile = new RelayTile(m_needs, node, [this, id] { return *m_target == id; }, [this, id] { choose(id); });
    tile->onDrag = [this, id](QPoint at) { drag(id, at); };
    tile->onDrop = [this] { drop(); };
    // Moving from the map onto a child sends the map no leave event, so the tile's hover puts out
    // the lit curve instead.
    tile->onHover([this](bool) { hover({}); });
    tile->setParent(this);
    // Qt doesn't show a child that is added to a parent already on screen, so it is shown here.
    tile->show();
    return m_tiles[id] = tile;
}

// Choosing a session starts a draft from the person to it. Choosing the person closes the open
// relay.
void RelayMapView::choose(const QString& id)
{
    m_needs.navigation.setRelayDraft(id == Messages::person ? std::nullopt
                                                            : std::optional(RelayDraft{Messages::person, id}));
}

void RelayMapView::drag(const QString& from, QPoint at)
{
    m_drag = {from, at};
    // The dragged tile is no target for itself, so letting go over it changes nothing.
    const std::optional<QString> under = m_scene.near(at);
    m_target.set(under == from ? std::nullopt : under);
    update();
}

// Dropping A on B drafts A to B, but dropping A on the person drafts the person to A, as between()
// keeps the person as sender. Without a target the drag just ends.
void RelayMapView::drop()
{
    if (const std::optional<QString> target = *m_target; m_drag && target)
        m_needs.navigation.setRelayDraft(RelayEnds::between(m_drag->from, *target));
    m_target.set({});
    m_drag.reset();
    update();
}

void RelayMapView::hover(const std::optional<QString>& key)
{
    if (std::exchange(m_hovered, key) != key)
        update();
}

void RelayMapView::launch(const QList<Messages::Message>& log)
{
    // The new ids replace the old ones even when motion is reduced, so messages that came in then
    // don't take off once motion is allowed again.
    const QSet<QString> before = std::exchange(m_logged, {});
    for (const Messages::Message& message : log)
        m_logged << message.id;
    const QSet<QString> fresh = m_logged - before;
    if (fresh.isEmpty() || Theme::reducesMotion())
        return;
    const double now = SpriteClock::frame(this, SpriteClock::smooth);
    for (const QString& id : fresh)
        m_flights[id] = now;
    // One timer ends the flights of the whole batch. With the view as its context, it doesn't fire
    // after the view is gone.
    QTimer::singleShot(flightTime, Qt::PreciseTimer, this, [this, fresh] {
        for (const QString& id : fresh)
            m_flights.remove(id);
        update();
    });
}

QList<QPointF> RelayMapView::letters(double time) const
{
    constexpr double flightSeconds = std::chrono::duration<double>(flightTime).count();
    const QSet<QString> waiting = m_needs.local.waiting();
    QList<QPointF> points;
    for (const RelayRoute& route : m_scene.routes) {
        const QList<Messages::Message>& messages = route.link.messages;
        // Only the newest 20 messages of a curve are looked at: of 25, the first 5 show no letter,
        // even if they still wait.
        for (const Messages::Message& message : messages.last(std::min(messages.size(), mostLetters))) {
            // Progress runs from 0 to 1 over 1.4 seconds: a letter that left at 10.0 is halfway at
            // 10.7. Flight comes before waiting, so an unread message first flies and then rests
            // at the end of its curve.
            if (m_flights.contains(message.id) && !Theme::reducesMotion())
                points << route.letter(message, (time - m_flights[message.id]) / flightSeconds);
            else if (waiting.contains(message.id))
                points << route.letter(message, 1);
        }
    }
    return points;
}

// Only the last message counts: its receiver must be waking, with this sender's name among those
// it is waking for.
bool RelayMapView::isAnswering(const RelayRoute& route) const
{
    if (route.link.messages.isEmpty())
        return false;
    const Messages::Message& last = route.link.messages.last();
    return m_needs.local.waking().value(last.to).contains(last.fromName);
}

void RelayMapView::resizeEvent(QResizeEvent*)
{
    // The watch in the constructor reads this size, so a resize lays out a new scene.
    m_size.set(size());
}

void RelayMapView::paintEvent(QPaintEvent*)
{
    // A clock frame is asked for only when something moves and motion is allowed. Otherwise the
    // time falls back to 0, which letters() doesn't use, since it then has no flight to place.
    const bool moves =
        !m_flights.isEmpty() || std::ranges::any_of(m_scene.routes, std::bind_front(&RelayMapView::isAnswering, this));
    std::optional<double> time;
    if (moves && !Theme::reducesMotion())
        time = SpriteClock::frame(this, SpriteClock::smooth);

    QPainter painter(this);
    for (const RelayRoute& route : std::as_const(m_scene.routes))
        paintRoute(painter, route, time);
    const QImage letter = TownArt::image(TownArt::icon("letter"));
    // The rectangle is empty, with both corners on the point, so the letter is centred there.
    for (const QPointF point : letters(time.value_or(0)))
        PixelArt::paintCentered(painter, letter, 2, QRectF(point, point));
    paintDrag(painter);
}

void RelayMapView::paintRoute(QPainter& painter, const RelayRoute& route, std::optional<double> time) const
{
    const std::optional<RelayDraft> draft = m_needs.navigation.relayDraft();
    const QString key = route.link.id();
    const bool answering = isAnswering(route);
    const bool lit = m_hovered == key || (draft && draft->to && RelayMap::key(draft->from, *draft->to) == key);
    // Answering wins over lit for the colour, while either makes the dots bold. With reduced
    // motion the phase stays 0, so the green dots stand still.
    const QColor color = answering ? Theme::grass : lit ? Theme::ink : Theme::muted.opacity(0.55);
    for (const QPointF point : route.dots(answering && time ? route.marchingPhase(*time) : 0))
        paintDot(painter, point, answering || lit ? boldDot : faintDot, color);
}

void RelayMapView::paintDrag(QPainter& painter) const
{
    if (!m_drag)
        return;
    const QLineF line(m_scene.node(m_drag->from)->at, m_drag->at);
    // At least 1, so that a pointer right on the node gives one dot and no division by zero.
    const double length = std::max(line.length(), 1.0);
    for (double distance = 0; distance < length; distance += RelayRoute::dotSpacing)
        paintDot(painter, line.pointAt(distance / length), boldDot, Theme::ink);
}

void RelayMapView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<RelayMap::Link> link = m_scene.line(event->position());
    hover(link ? std::optional(link->id()) : std::nullopt);
}

void RelayMapView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

// A click, pressed and let go on the map, opens the curve under it, or clears the relay on empty space.
void RelayMapView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, hence
    // the check of the bounds. Taking m_pressed back lets one press count for one click.
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false) || !rect().contains(event->pos()))
        return;
    const std::optional<RelayMap::Link> link = m_scene.line(event->position());
    m_needs.navigation.setRelayDraft(link ? std::optional(RelayEnds::reading(*link)) : std::nullopt);
}

void RelayMapView::leaveEvent(QEvent*)
{
    hover({});
}

} // namespace lumvane
