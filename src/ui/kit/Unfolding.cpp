/*
 * Opens and closes a section by animating the share of the content's height that it reports to the
 * surrounding layout. A change of `open` starts a slide from the present share, each step asks for
 * a new layout, and the end of a closing slide deletes the content. The content itself is always
 * laid out at full height, so the widget's lower edge cuts it off.
 */
#include "ui/kit/Unfolding.h"

#include "base/Watch.h"

#include <QEvent>

#include <cmath>
#include <numbers>

namespace lumvane {
namespace {

constexpr double response = 0.5; // seconds of one undamped swing
constexpr double damping = 0.85;
// By then the spring is within a thousandth of its rest.
constexpr int settleMs = 650;

// Where a spring released at 0 stands on its way to 1, at a share of `settleMs`.
qreal springAt(qreal progress)
{
    // The formula is still slightly off 1 at the end, and the slide has to land exactly.
    if (progress >= 1)
        return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double decay = damping * omega;
    const double swing = omega * std::sqrt(1 - damping * damping);
    const double t = progress * settleMs / 1000.0;
    // The spring overshoots to about 1.006 near 475 ms before it settles.
    return 1 - std::exp(-decay * t) * (std::cos(swing * t) + decay / swing * std::sin(swing * t));
}

} // namespace

Unfolding::Motion Unfolding::spring()
{
    QEasingCurve curve;
    curve.setCustomType(springAt);
    return {settleMs, curve};
}

Unfolding::Unfolding(const Value<bool>& open, std::function<Child()> build, Motion motion)
    : m_build(std::move(build))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_slide.setDuration(motion.milliseconds);
    m_slide.setEasingCurve(motion.curve);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // On the way from 1 to 0 the overshoot would give about -0.006, a negative height, hence
        // the floor.
        m_share = std::max(0.0, m_from + (m_to - m_from) * value.toDouble());
        updateGeometry();
    });
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        m_share = m_to;
        if (m_to == 0)
            delete std::exchange(m_shown, nullptr);
        updateGeometry();
    });
    // `follow` calls back at once with the present value, which must not slide.
    open.follow(this, [this, first = true](bool now) mutable {
        if (!std::exchange(first, false))
            return slide(now);
        // What is open from the start shows whole at once.
        if (now) {
            // The constructor's parameter `build` hides the method, so `this->` is needed.
            this->build();
            m_share = m_to = 1;
        }
    });
}

void Unfolding::build()
{
    const Child built = m_build();
    m_shown = built.widget();
    if (m_shown == nullptr)
        return;
    m_shown->setParent(this);
    m_shown->show();
    place();
}

void Unfolding::slide(bool open)
{
    // Stopping midway does not emit `finished`, so content that was closing survives and is used
    // again when it reopens.
    m_slide.stop();
    if (open && m_shown == nullptr)
        build();
    // Turned round at a share of 0.4, a slide runs on from 0.4 without a jump.
    m_from = m_share;
    m_to = open ? 1 : 0;
    m_slide.start();
    if (std::exchange(m_jumps, false))
        m_slide.setCurrentTime(m_slide.duration());
}

int Unfolding::contentHeight(int width) const
{
    if (m_shown == nullptr)
        return 0;
    return m_shown->hasHeightForWidth() ? m_shown->heightForWidth(width) : m_shown->sizeHint().height();
}

QSize Unfolding::sizeHint() const
{
    const int width = m_shown != nullptr ? m_shown->sizeHint().width() : 0;
    return {width, heightForWidth(this->width())};
}

QSize Unfolding::minimumSizeHint() const
{
    const int width = m_shown != nullptr ? m_shown->minimumSizeHint().width() : 0;
    return {width, heightForWidth(this->width())};
}

int Unfolding::heightForWidth(int width) const
{
    // Content 80 high at a share of 0.25 gives 20.
    return static_cast<int>(std::lround(contentHeight(width) * m_share));
}

void Unfolding::resizeEvent(QResizeEvent*)
{
    place();
}

bool Unfolding::event(QEvent* event)
{
    // The content grew or shrank.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void Unfolding::place()
{
    if (m_shown != nullptr)
        m_shown->setGeometry(0, 0, width(), contentHeight(width()));
}

} // namespace lumvane
