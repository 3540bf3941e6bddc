#include "ui/kit/Nearness.h"

#include "ui/kit/ScrollArea.h"
#include "ui/kit/Sight.h"
#include "ui/kit/Widgets.h"

#include "base/Task.h"

#include <QCoreApplication>
#include <QEvent>

namespace lumvane {
namespace {

// Long enough for a new row to be laid out, and for a fast scroll to pass by.
constexpr Duration settling = 80ms;

} // namespace

Nearness::Nearness(QWidget* watched, Reach reach, std::function<void()> reviewed)
    : QObject(watched)
    , m_watched(watched)
    , m_reach(reach)
    , m_reviewed(std::move(reviewed))
{
    m_review.setSingleShot(true);
    m_review.callOnTimeout(this, &Nearness::review);
    watched->installEventFilter(this);
    if (watched->isVisible())
        followScrolling();
    reviewSoon();
}

bool Nearness::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show && !m_followsScrolling)
        followScrolling();
    // Something that comes into sight without a scroll, as rows above it shrink, is painted.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || (event->type() == QEvent::Paint && !m_near))
        reviewSoon();
    return false;
}

void Nearness::followScrolling()
{
    m_followsScrolling = true;
    for (auto* area = Widgets::ancestor<ScrollArea>(m_watched); area; area = Widgets::ancestor<ScrollArea>(area))
        area->onViewChanged(this, [this] { reviewSoon(); });
}

void Nearness::reviewSoon()
{
    if (!m_review.isActive())
        m_review.start(settling);
}

int Nearness::distance() const
{
    return m_watched->isVisible() ? Sight::distance(m_watched) : std::numeric_limits<int>::max();
}

void Nearness::review()
{
    // Where it lies is judged only once the layouts above it have placed it: before they have, every row of a list
    // that was just filled stands at its top, all of them in sight.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int now = distance();
    if (m_near && now > m_reach.far)
        m_near = false;
    else if (!m_near && now <= m_reach.near)
        m_near = true;
    m_reviewed();
}

} // namespace lumvane
