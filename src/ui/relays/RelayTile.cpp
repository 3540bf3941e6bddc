/*
 * Draws one node of the relay map and turns mouse input on it into a click or a drag. The
 * constructor binds the looks to live state, and `place` later brings a newer session and
 * position. A press records where it began, moves decide whether it has become a drag, and the
 * release ends it with a drop.
 */
#include "ui/relays/RelayTile.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "ui/art/KinnSprite.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusColor.h"

#include <QMouseEvent>

namespace lumvane {
namespace {

constexpr double dragDistance = 5;

} // namespace

RelayTile::RelayTile(const RelaysView::Needs& needs, const RelayScene::Node& node, const Value<bool>& targeted,
                     Action choose)
    : Clickable(std::move(choose))
    , m_needs(needs)
    , m_id(node.id)
    , m_session(node.session.value_or(ClaudeSession()))
{
    const auto title = [this] { return name(); };
    const auto shownTitle = [this] { return Names::shown(name()); };
    const auto motion = [this] { return isWaking() ? KinnMotion::busy : KinnMotion::still; };
    Column{
        node.session ? make<KinnSprite>(title, m_session.of(&ClaudeSession::tool), 2, motion)
                     : make<KinnSprite>(Messages::personName(), "person", 2, motion),
        make<Text>(shownTitle, TextStyle::fine).lines(1).weight([this] {
            return isInDraft() ? QFont::DemiBold : QFont::Normal;
        }),
        node.session ? statusLine() : nullptr,
    }
        .spacing(Space::tileLines)
        .alignCenter()
        .attachTo(this);

    flat().padding(Space::beside).fillColor([=, this] {
        return isInDraft() || targeted() ? Theme::raised : Theme::clear;
    });
    border([targeted] { return targeted() ? Theme::ink : Theme::clear; }, 2);
    // The person's tile has an empty session in `m_session`, so it ends here, before the tip and
    // the menu that read the session.
    if (!node.session) {
        help("Drag to a session to message it");
        return;
    }
    tip(shownTitle,
        [this] { return m_session->statusWord() + ", " + Paths::abbreviatingHome(m_session->cwd.value_or("")); });
    contextMenu(std::bind_front(&RelayTile::fillMenu, this));
}

void RelayTile::place(const RelayScene::Node& node, int width)
{
    if (node.session)
        m_session.set(*node.session);
    // The height depends on the width, and `at` is the centre: at (200, 150) with width 100 and
    // height 60, the tile's corner is (150, 120).
    const int height = heightForWidth(width);
    setGeometry(node.at.x() - width / 2, node.at.y() - height / 2, width, height);
}

bool RelayTile::isInDraft() const
{
    const std::optional<RelayDraft> draft = m_needs.navigation.relayDraft();
    // A draft without a reader matches by its sender alone, as an empty optional equals no id.
    return draft && (draft->from == m_id || draft->to == m_id);
}

void RelayTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->pos();
    Clickable::mousePressEvent(event);
}

void RelayTile::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Once begun, a drag lasts until the release, even if the pointer comes back to where it
    // started. An offset of (3, 4) is exactly 5 and begins one.
    m_dragging = m_dragging || QLineF(m_pressedAt, event->pos()).length() >= dragDistance;
    if (!m_dragging)
        return;
    setDown(false); // so that the release is no click
    // `onDrag` must be set before a drag, since calling an empty function throws.
    onDrag(mapToParent(event->pos()));
}

void RelayTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared before the callbacks run. `onDrop` takes no position, so the last one is
    // reported just before it.
    if (event->button() == Qt::LeftButton && std::exchange(m_dragging, false)) {
        onDrag(mapToParent(event->pos()));
        onDrop();
    }
    Clickable::mouseReleaseEvent(event);
}

QString RelayTile::name() const
{
    return m_id == Messages::person ? "You" : m_needs.tools.title(*m_session);
}

bool RelayTile::isWaking() const
{
    return m_needs.local.waking().contains(m_id);
}

Child RelayTile::statusLine()
{
    // Waking takes precedence over the session's own activity, in the light as in the word.
    const auto light = [this] { return isWaking() ? Theme::grass : statusColor(m_session->activity()); };
    const auto word = [this] { return isWaking() ? "Answering" : m_session->toolName(); };
    return Row{make<StatusLight>(light, 6), make<Text>(word, TextStyle::footnote).lines(1)}.spacing(Space::beside);
}

void RelayTile::fillMenu(Menu& menu) const
{
    // The items hold a copy of the session as it was when the menu was filled, so a later `place`
    // doesn't change what they act on.
    menu.item("Open", [&navigation = m_needs.navigation, session = *m_session] { navigation.open(session); });
    if (m_session->cwd)
        menu.item("Show Changes",
                  [&navigation = m_needs.navigation, session = *m_session] { navigation.changesIn = session; });
}

} // namespace lumvane
