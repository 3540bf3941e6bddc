/*
 * Watches the app's mouse and key events and shows a bar of actions near text selected in its
 * region. A press records where it fell and whether it repeats a click; the release judges whether
 * it may have selected something, and finishGesture() then reads the selection from the focused
 * widget. For a terminal without a selection of its own, the text may come from the clipboard
 * instead. These paths end in offer(), which shows the bar or, for blank text, hides it.
 */
#include "ui/conversation/SelectionBar.h"

#include "ui/kit/Kit.h"
#include "ui/terminal/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

namespace lumvane {
namespace {

// Black at 15 %, blurred over 8 points and dropped by 2, in both appearances.
constexpr Color shadow{{0x000000, 0.15}, {0x000000, 0.15}};
constexpr int shadowBlur = 8;
constexpr double shadowDrop = 2;
// The shadow reaches 8 by its blur and 2 more downwards by its drop; the same room is kept on each
// side.
constexpr int shadowRoom = shadowBlur + 2;
constexpr int radius = Corner::card;
constexpr double longestClick = 3;

// The cast is unchecked, so the type must be known to be a mouse event first; heard() tests it
// before calling.
bool isLeftButton(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// Holding Shift or Ctrl alone leaves the bar up; the key that follows hides it. Call it for key
// events only, as the cast is unchecked.
bool isModifier(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

SelectionBar::SelectionBar(QWidget* region, const Value<QList<SelectionAction>>& actions)
    : m_actions(actions)
{
    const auto button = [this](Live<SelectionAction> action) -> Child {
        const auto run = [=, this] {
            hide();
            action->run(m_text);
        };
        return make<Button>(action->title, run)
            .borderless()
            .fontSize(TextStyle::compact.size)
            .icon(action->icon)
            .tint(Theme::ink)
            .padding(Space::stacked);
    };
    setContent(
        this,
        make<KeyedList<SelectionAction>>(actions, &SelectionAction::title, button).horizontal().spacing(Space::beside));
    // Room for the shadow, then 4 between the bar's edge and its buttons.
    padding(shadowRoom + 4);
    setParent(region);
    setCursor(Qt::ArrowCursor);
    hide();

    // On the application, because events go to the widgets inside the region and not to the region
    // itself.
    qApp->installEventFilter(this);
    connect(qApp->clipboard(), &QClipboard::dataChanged, this, [this] {
        m_copiedSincePress = true;
        // The exchange ends the wait, so a single copy is taken up; a default timer counts as
        // expired.
        if (!std::exchange(m_awaitsCopy, {}).hasExpired())
            offer(Clipboard::text());
    });
}

// Centres the bar above the point and keeps it 8 from the sides. A bar of 200 by 40 at (50, 100)
// in a width of 600 lands at (8, 46). At a height of 50 there is no room above, so it goes below,
// to 68. If the region is too narrow, the left margin wins.
QPoint SelectionBar::place(QSize size, QPoint at, int regionWidth)
{
    constexpr int margin = 8;
    const int x = std::max(margin, std::min(at.x() - size.width() / 2, regionWidth - size.width() - margin));
    return {x, at.y() > size.height() + 24 ? at.y() - size.height() - 14 : at.y() + 18};
}

bool SelectionBar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter also sees objects that aren't widgets, such as windows, for which the cast would
    // be wrong. Returning false lets the event go on as usual.
    if (event->isInputEvent() && watched->isWidgetType())
        heard(static_cast<QWidget*>(watched), event);
    return false;
}

// An event that nobody takes is heard once more for each parent that it goes on to.
void SelectionBar::heard(const QWidget* receiver, const QEvent* event)
{
    if (receiver->window() != window())
        return;
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel || (type == QEvent::KeyPress && !isModifier(event))) {
        offer({});
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && isLeftButton(event)) {
        const QPoint point =
            parentWidget()->mapFromGlobal(static_cast<const QMouseEvent*>(event)->globalPosition()).toPoint();
        // A press on the bar's own buttons doesn't count as the start of a selection.
        const bool inside = parentWidget()->rect().contains(point) && !isAncestorOf(receiver);
        m_pressed = inside ? std::optional(point) : std::nullopt;
        // The third click of a run comes as a plain press.
        if (type == QEvent::MouseButtonDblClick)
            m_repeatsUntil.setRemainingTime(QApplication::doubleClickInterval());
        // m_at is still the place of the last release here, so a third click counts if it comes
        // soon after the double click and within 3 points of it.
        m_repeatedClick = type == QEvent::MouseButtonDblClick
            || (!m_repeatsUntil.hasExpired() && QLineF(m_at, point).length() <= longestClick);
        // A copy made before this press can't belong to its selection.
        m_copiedSincePress = false;
        m_awaitsCopy = {};
    } else if (type == QEvent::MouseButtonRelease && isLeftButton(event)) {
        released(static_cast<const QMouseEvent*>(event));
    }
}

// Each release is finished in turn, also one that a busy machine hands over before the one before it is finished.
void SelectionBar::released(const QMouseEvent* event)
{
    // One that goes on to a parent keeps its time and place.
    const std::pair release(event->timestamp(), event->globalPosition());
    if (std::exchange(m_lastRelease, release) == release)
        return;
    const QWidget* region = parentWidget();
    const QPoint point = region->mapFromGlobal(event->globalPosition()).toPoint();
    const std::optional<QPoint> pressed = std::exchange(m_pressed, std::nullopt);
    // A single click that hardly moves selects nothing; a drag of more than 3, or a repeated
    // click, may.
    const bool maySelect = pressed && (m_repeatedClick || QLineF(*pressed, point).length() > longestClick);
    // A drag can end outside the region, but the bar has to appear inside it.
    m_at = {std::clamp(point.x(), 0, region->width()), std::clamp(point.y(), 0, region->height())};
    // Once the widget under the pointer has had the event.
    QMetaObject::invokeMethod(this, [=, this] { finishGesture(maySelect); }, Qt::QueuedConnection);
}

void SelectionBar::finishGesture(bool maySelect)
{
    const QWidget* focused = window()->focusWidget();
    // Without a focused widget isAncestorOf() gets null and is false, so the bar hides.
    if (!maySelect || !parentWidget()->isAncestorOf(focused))
        return offer({});
    if (const auto* text = dynamic_cast<const Text*>(focused))
        return offer(text->selectedText());
    const auto* terminal = dynamic_cast<const TerminalView*>(focused);
    offer(terminal ? terminal->selectedText() : QString());
    // A terminal's own selection has already put the bar up. Otherwise the text may reach the
    // clipboard instead, either since the press or within the next second.
    if (!terminal || isVisible())
        return;
    if (m_copiedSincePress)
        offer(Clipboard::text());
    else
        m_awaitsCopy.setRemainingTime(1s);
}

void SelectionBar::offer(const QString& text)
{
    // Whatever is offered ends the wait for a copy, so a key press or a scroll cancels it too.
    m_awaitsCopy = {};
    if (text.trimmed().isEmpty() || m_actions().isEmpty())
        return hide();
    m_text = text;
    const QMargins shadow(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
    // place() works with the visible bar, so the shadow's room is taken off the size hint and
    // added again around the result: a hint of 220 by 60 is placed as 200 by 40.
    const QSize size = sizeHint().shrunkBy(shadow);
    setGeometry(QRect(place(size, m_at, parentWidget()->width()), size) + shadow);
    raise();
    show();
}

void SelectionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painting stops at the widget's edge, so the bar is drawn smaller to leave its shadow room.
    const QRect bar = rect().adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    paintShadow(painter, bar, radius, shadowBlur, shadow, shadowDrop);
    Decoration{Theme::surface, Theme::line, radius}.paint(painter, bar);
}

Child selectionActions(const Child& region, const Value<QList<SelectionAction>>& actions)
{
    // The region becomes the bar's parent and deletes it, so no pointer is kept.
    new SelectionBar(region.widget(), actions);
    return region;
}

} // namespace lumvane
