/*
 * Shows one shared tip window beside the widget under the pointer. Each hover starts a turn: an
 * object that is the context for the opening delay, the watch on the tip's texts and the queued
 * refits, so that resetting it cancels them together. The texts go into live values that the
 * column displays, and `fit` then sizes, places and shows the window. Leaving the area, a click, a
 * key, the wheel or deactivating the application all end in `dismiss`.
 */
#include "ui/kit/TipPanel.h"

#include "base/Strings.h"
#include "platform/Compositing.h"
#include "ui/kit/Stack.h"
#include "ui/kit/Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace lumvane {
namespace {

constexpr auto hoverDelay = 350ms;
// A tip that follows within this time of the last one closing skips the delay: after 300 ms it
// shows at once, after 500 ms it waits.
constexpr int warmMilliseconds = 400;
constexpr int widestText = 260;
constexpr int shadowRoom = 8;
constexpr int radius = Corner::row;
constexpr int gap = 4;
// A tip floats low, so its shadow stays faint whatever the appearance.
constexpr Color shadow{{0x000000, 0.18}, {0x000000, 0.18}};
constexpr int shadowBlur = 5;
constexpr double shadowDrop = 2;
// A tip is a few lines, which it cannot be scrolled or copied from: of a long text from outside it shows the start.
constexpr qsizetype longestTip = 600;

// Turns null when the panel is deleted, so `hover` can tell that there is nothing to dismiss
// without creating a panel.
QPointer<TipPanel> instance;

} // namespace

TipPanel& TipPanel::shared()
{
    if (!instance) {
        instance = new TipPanel;
        // Runs while the application object is being destroyed, since no widget may outlive it.
        qAddPostRoutine([] { delete instance; });
    }
    return *instance;
}

TipPanel::TipPanel()
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                  | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setContentsMargins(QMargins(10, 7, 10, 7) + shadowRoom);
    Column{
        Row{make<Text>(m_title, TextStyle::compact).semibold(),
            make<Text>(m_keys, TextStyle::caption)
                .medium()
                .padding(Space::tagParts, Space::hairline)
                .fillColor(Theme::raised, Corner::tag)
                .rigid()}
            .spacing(Space::rows),
        make<Text>(m_detail, TextStyle::detail).color([this] {
            // Without a title the detail is the main text, and so takes the stronger colour.
            return m_title->isEmpty() ? Theme::ink : Theme::muted;
        }),
        make<Text>(m_now, TextStyle::compact),
    }
        .spacing(Space::tileLines)
        .attachTo(this);
    // By default a layout imposes its minimum size on a top-level window, which could override the
    // geometry that `fit` sets.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

void TipPanel::enter(QWidget* area, const Tip& tip, const QRect& spot)
{
    // Read before `dismiss`, which hides the window and restarts the clock. The clock is invalid
    // until a first tip has closed.
    const bool atOnce = isVisible() || (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < warmMilliseconds);
    dismiss();
    m_area = area;
    m_spot = spot;
    m_turn = std::make_unique<QObject>();
    qApp->installEventFilter(this);
    // `m_area` clears itself, but that alone would leave the tip on screen.
    connect(area, &QObject::destroyed, m_turn.get(), [this] { dismiss(); });
    if (atOnce)
        present(tip);
    else
        QTimer::singleShot(hoverDelay, m_turn.get(), [this, tip] { present(tip); });
}

void TipPanel::hover(QWidget* area, const Tip& tip, bool hovering, const QRect& spot)
{
    // A leave counts only for the current area: one that arrives after the pointer has entered a
    // neighbour must not close the neighbour's tip.
    if (hovering && area->isActiveWindow())
        shared().enter(area, tip, spot);
    else if (instance && instance->m_area == area)
        instance->dismiss();
}

void TipPanel::present(const Tip& tip)
{
    // Queued behind the texts, which follow their values on the next turn.
    const auto refit = [this] { QTimer::singleShot(0, m_turn.get(), [this] { fit(); }); };
    m_keys.set(tip.keys);
    // The line of the previous tip must not stand here until the new answer arrives.
    m_now.set({});
    watch(m_turn.get(), [=, this] {
        m_title.set(Strings::truncated(tip.title(), longestTip));
        m_detail.set(Strings::truncated(tip.detail(), longestTip));
        refit();
    });
    if (!tip.now)
        return;
    m_scope.run(tip.now(), [=, this](const std::optional<QString>& line) {
        m_now.set(line.value_or(QString()));
        refit();
    });
}

void TipPanel::fit()
{
    // A line in `m_now` alone does not open a tip.
    if (!m_area || (m_title->isEmpty() && m_detail->isEmpty())) {
        hide();
        return;
    }
    // The margins are 10 + 8 on each side, so the window is at most 260 + 36 = 296 wide. The
    // height is then asked for that width.
    const int width = std::min(sizeHint().width(), widestText + contentsMargins().left() + contentsMargins().right());
    const QSize size(width, heightForWidth(width));
    const QRect spot = m_spot.isEmpty() ? m_area->rect() : m_spot;
    const QRect area(m_area->mapToGlobal(spot.topLeft()), spot.size());
    setGeometry({place(size, area, m_area->screen()->availableGeometry()), size});
    // Without a compositing manager what is transparent shows as black: then the bubble goes without its shadow.
    if (Compositing::seeThroughWindows()) {
        clearMask();
    } else {
        QPainterPath bubble;
        bubble.addRoundedRect(rect() - (QMargins() + shadowRoom), radius, radius);
        setMask(bubble.toFillPolygon().toPolygon());
    }
    show();
}

QPoint TipPanel::place(QSize size, const QRect& area, const QRect& screen)
{
    const int centred = area.x() + (area.width() - size.width()) / 2;
    // On a screen from 0 to 1000, a tip 100 wide for an area at 980, 20 wide, would be centred at
    // 940 and is moved to 896. The right limit is applied last, so it wins when the tip is too
    // wide for both.
    const int x = std::min(std::max(centred, screen.x() + gap), screen.x() + screen.width() - size.width() - gap);
    const int below = area.y() + area.height() + gap;
    return {x, below + size.height() <= screen.y() + screen.height() ? below : area.y() - size.height() - gap};
}

void TipPanel::dismiss()
{
    qApp->removeEventFilter(this);
    m_turn.reset();
    m_scope.restart();
    m_area.clear();
    // Must come before `hide`. A turn that ends during its delay showed nothing, and so does not
    // make the next tip open at once.
    if (isVisible())
        m_sinceClosed.start();
    hide();
}

bool TipPanel::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (const auto button = static_cast<QMouseEvent*>(event)->button();
            button == Qt::LeftButton || button == Qt::RightButton)
            dismiss();
        break;
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
        dismiss();
        break;
    default:
        break;
    }
    // The filter only watches: the event that closes a tip still reaches its target.
    return false;
}

void TipPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bubble = rect() - (QMargins() + shadowRoom);
    // `fit` sets a mask only where windows cannot be see-through. There the whole rectangle is
    // filled first, so the bubble's smoothed edge blends with its own colour.
    if (mask().isEmpty())
        paintShadow(painter, bubble, radius, shadowBlur, shadow, shadowDrop);
    else
        painter.fillRect(rect(), Theme::surface.resolved());
    Decoration{Theme::surface, Theme::line, radius}.paint(painter, bubble);
}

} // namespace lumvane
