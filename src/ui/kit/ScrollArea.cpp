/*
 * Scrolls one content widget by moving it inside the viewport, with the scroll bars holding the
 * position. layOut() sizes the content, sets the bars' ranges and then goes to the end or shifts
 * the position so that an anchor row stays where it was. Scrolling between layouts arrives in
 * scrollContentsBy(). Both finish in moveContent(), which places the content, picks the next
 * anchor and tells the observers, lazy RowLists among them. m_layingOut keeps bar changes made by
 * a layout from being taken for scrolling.
 */
#include "ui/kit/ScrollArea.h"

#include "ui/kit/RowList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVariantAnimation>

namespace lumvane {
namespace {

constexpr int lineStep = 24;

// The topmost list row that reaches below `top`, which is in the coordinates of `parent`. Of nested rows the
// innermost.
QWidget* firstRowBelow(const QWidget* parent, int top)
{
    // Each child that reaches top is searched from the uppermost down, with top shifted into its
    // coordinates, and counts itself only if its parent is a RowList. A row at 0 with height 30
    // has its bottom at 29, so it is kept for a top of 29 and dropped for 30.
    QList<QWidget*> candidates = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    candidates.removeIf([&](QWidget* child) {
        return child->isWindow() || child->isHidden() || child->height() == 0 || child->geometry().bottom() < top
            || !child->testAttribute(Qt::WA_Moved);
    });
    std::ranges::stable_sort(candidates, {}, &QWidget::y);
    for (QWidget* child : std::as_const(candidates)) {
        if (QWidget* inner = firstRowBelow(child, top - child->y()))
            return inner;
        if (dynamic_cast<const RowList*>(parent))
            return child;
    }
    return nullptr;
}

} // namespace

ScrollArea::ScrollArea(const Child& content)
    : m_content(Column{content})
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(lineStep);
    horizontalScrollBar()->setSingleStep(lineStep);
    m_content->setParent(viewport());
    if (content.widget())
        decorate::policy(content.widget(), Qt::Horizontal, QSizePolicy::Expanding);
    fill();
}

ScrollArea& ScrollArea::horizontal()
{
    m_horizontal = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return hugsContent();
}

ScrollArea& ScrollArea::hugsContent()
{
    m_hugs = true;
    return with(decorate::policy, Qt::Vertical, QSizePolicy::Preferred);
}

ScrollArea& ScrollArea::withoutBars()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return *this;
}

ScrollArea& ScrollArea::followsEnd(int slack)
{
    // A value in m_slack means that the area follows its end in general; m_following tells whether
    // it does so at the moment.
    m_slack = slack;
    m_following = true;
    return *this;
}

bool ScrollArea::isAtEnd() const
{
    // With a slack of 120 and a maximum of 1000, a value of 881 is at the end and 880 is not.
    // Without a slack only the maximum itself is.
    return verticalScrollBar()->maximum() - verticalScrollBar()->value() < m_slack.value_or(1);
}

void ScrollArea::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // Set after setValue(), because scrollContentsBy() clears it in an area without a slack. The
    // posted request runs layOut() again, which goes to the new end if the content has grown by
    // then.
    m_following = true;
    QCoreApplication::postEvent(viewport(), new QEvent(QEvent::LayoutRequest));
}

void ScrollArea::glideToEnd()
{
    constexpr int glideMilliseconds = 350;
    // Content that is followed already keeps the end in sight.
    if (m_following || Theme::reducesMotion()) {
        scrollToEnd();
        return;
    }
    auto* glide = new QVariantAnimation(this);
    glide->setDuration(glideMilliseconds);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    glide->setStartValue(0.0);
    glide->setEndValue(1.0);
    // The end is read on every step: the content that it leads to may still be laid out.
    connect(glide, &QVariantAnimation::valueChanged, this,
            [this, from = verticalScrollBar()->value()](const QVariant& done) {
                QScrollBar* bar = verticalScrollBar();
                bar->setValue(from + qRound((bar->maximum() - from) * done.toDouble()));
            });
    // A glide that is stopped early does not emit finished, so the user's scrolling is not
    // followed by a jump to the end.
    connect(glide, &QVariantAnimation::finished, this, &ScrollArea::scrollToEnd);
    // The user's own scrolling ends it where it is.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, glide, &QVariantAnimation::stop);
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollArea::reveal(const QWidget* widget, QRect part)
{
    // Sizes and ranges are brought up to date first, or the bars could stop short of the target.
    layOut();
    part = (part.isNull() ? widget->rect() : part).translated(widget->mapTo(m_content, QPoint()));
    const auto show = [](QScrollBar* bar, int start, int end) {
        constexpr int margin = 6;
        // With a page of 400 and the bar at 0, a part from 500 to 530 moves it to 136, just enough
        // to show the part's end. The start is applied last, so a part taller than the page shows
        // its top.
        bar->setValue(std::min(std::max(bar->value(), end + margin - bar->pageStep()), start - margin));
    };
    show(verticalScrollBar(), part.top(), part.bottom() + 1);
    show(horizontalScrollBar(), part.left(), part.right() + 1);
}

void ScrollArea::onViewChanged(QObject* owner, Action changed)
{
    m_observers.removeIf([](const auto& observer) { return !observer.first; });
    m_observers.append({owner, std::move(changed)});
}

QSize ScrollArea::sizeHint() const
{
    return m_hugs ? m_content->sizeHint() : QSize(m_content->sizeHint().width(), 0);
}

QSize ScrollArea::minimumSizeHint() const
{
    return {0, 0};
}

int ScrollArea::heightForWidth(int width) const
{
    return m_content->heightForWidth(m_horizontal ? std::max(width, m_content->sizeHint().width()) : width);
}

bool ScrollArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        layOut();
    // A mouse has one wheel, and nothing else moves a strip without a bar.
    if (event->type() == QEvent::Wheel && m_horizontal && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return static_cast<QObject*>(horizontalScrollBar())->event(event);
    return QAbstractScrollArea::viewportEvent(event);
}

void ScrollArea::layOut()
{
    if (std::exchange(m_layingOut, true))
        return;
    const QSize room = viewport()->size();
    const int width = m_horizontal ? std::max(room.width(), m_content->sizeHint().width()) : room.width();
    const QSize size(width, std::max(room.height(), m_content->heightForWidth(width)));
    const bool grew = size.height() != m_content->height();
    QScrollBar* bar = verticalScrollBar();
    // Read before the ranges change, since setRange() may clamp the bar's value.
    const int value = bar->value();

    m_content->resize(size);
    // The anchor's new place is known only when every layout around it has run.
    for (QWidget* around = m_anchor; around && around != viewport(); around = around->parentWidget()) {
        if (around->layout())
            around->layout()->activate();
    }
    horizontalScrollBar()->setRange(0, size.width() - room.width());
    horizontalScrollBar()->setPageStep(room.width());
    bar->setRange(0, size.height() - room.height());
    bar->setPageStep(room.height());
    // A followed end is taken when the content's height changed, the gap reached the slack or the
    // view was at the top; a smaller gap with the height unchanged is left alone. Without a slack
    // the gap test compares with 0, which gives scrollToEnd() its single jump.
    if (m_following && (grew || bar->maximum() - value >= m_slack.value_or(0) || value == 0))
        bar->setValue(bar->maximum());
    else if (grew && m_anchor && m_anchor->isVisible() && (value > 0 || m_slack))
        bar->setValue(value + topOf(m_anchor) - m_anchorTop);
    m_following = m_following && m_slack;
    m_layingOut = false;
    moveContent();
}

void ScrollArea::scrollContentsBy(int, int)
{
    if (m_layingOut)
        return;
    m_following = m_slack && isAtEnd();
    moveContent();
}

void ScrollArea::moveContent()
{
    m_content->move(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    chooseAnchor();
    // The content is moved before this, as observers measure where they lie in the viewport. A
    // copy is walked because an observer may register another while it runs.
    for (const auto& [owner, changed] : QList(m_observers)) {
        if (owner)
            changed();
    }
}

void ScrollArea::chooseAnchor()
{
    m_anchor = firstRowBelow(m_content, verticalScrollBar()->value());
    // The next layOut() subtracts this from the anchor's new top to learn how far the row was
    // pushed.
    m_anchorTop = m_anchor ? topOf(m_anchor) : 0;
}

int ScrollArea::topOf(const QWidget* widget) const
{
    return widget->mapTo(m_content, QPoint()).y();
}

void ScrollArea::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    backdrop().paint(painter, viewport()->rect());
}

void ScrollArea::keyPressEvent(QKeyEvent* event)
{
    // The arrows are left to whoever moves a highlight with them.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
        QAbstractScrollArea::keyPressEvent(event);
    else
        event->ignore();
}

bool ScrollArea::focusNextPrevChild(bool next)
{
    // Qt also moves the focus on from a widget that is being hidden, which must not scroll.
    const bool byUser = !window()->focusWidget() || window()->focusWidget()->isVisible();
    if (!QAbstractScrollArea::focusNextPrevChild(next))
        return false;
    if (QWidget* focused = window()->focusWidget(); byUser && m_content->isAncestorOf(focused))
        reveal(focused);
    return true;
}

ScrollArea& readingColumn(Stack column, int widest, int margin)
{
    return make<ScrollArea>(Column{column.fillWidth().maxWidth(widest)}.alignCenter().padding(margin));
}

} // namespace lumvane
