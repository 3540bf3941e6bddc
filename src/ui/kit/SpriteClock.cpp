/*
 * Rounds the time down to a frame that widgets with the same interval share, and repaints a widget
 * once when its next frame is due. A paint event calls `frame`, which books the widget with one
 * shared `Ticker`. Its single timer then calls `update`, and the paint that follows books the
 * frame after.
 */
#include "ui/kit/SpriteClock.h"

#include "base/Dates.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <unordered_map>

namespace lumvane::SpriteClock {
namespace {

// Frames lie a little after the multiples of their interval, where rounding cannot put them in the frame before.
constexpr double nudge = 0.001;

class Ticker : public QObject {
public:
    explicit Ticker(QObject* parent)
        : QObject(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Ticker::tick);
    }

    bool isRunning() const { return m_timer.isActive(); }

    void repaint(QWidget* widget, qint64 delay)
    {
        const QDeadlineTimer due(delay, Qt::PreciseTimer);
        // A second paint before the wake-up replaces the first booking. The QPointer tells `tick`
        // when the widget has been deleted; the key is never dereferenced.
        m_waiting[widget] = {widget, due};
        wakeBy(due);
    }

private:
    struct Waiting {
        QPointer<QWidget> widget;
        QDeadlineTimer due;
    };

    // Those who are due this close together share a wake-up.
    static constexpr qint64 slack = 2;

    void wakeBy(QDeadlineTimer due)
    {
        const auto delay = static_cast<int>(due.remainingTime() + slack);
        // With 50 ms left, a frame due in 47 ms gives 49 and leaves the timer alone; one due in 40
        // ms restarts it.
        if (!m_timer.isActive() || delay + slack < m_timer.remainingTime())
            m_timer.start(delay);
    }

    void tick()
    {
        // The map is swapped for an empty one, so that entries can be put back during the loop.
        for (const auto& [key, waiting] : std::exchange(m_waiting, {})) {
            if (!waiting.widget)
                continue;
            if (waiting.due.remainingTime() <= slack) {
                waiting.widget->update();
            } else {
                m_waiting[key] = waiting;
                wakeBy(waiting.due);
            }
        }
    }

    QTimer m_timer;
    std::unordered_map<const QWidget*, Waiting> m_waiting;
};

Ticker& ticker()
{
    static auto* const shared = new Ticker(qApp);
    return *shared;
}

} // namespace

double frame(QWidget* widget, double interval)
{
    const double now = Dates::seconds(Dates::now()) - Dates::secondsTo2001;
    // With an interval of 0.16, a time of 1.00 falls in the frame at 0.96, and the next is due in
    // 120 ms.
    const double start = std::floor(now / interval) * interval;
    ticker().repaint(widget, std::lround((start + interval - now) * 1000));
    return start + nudge;
}

bool isRunning()
{
    return ticker().isRunning();
}

} // namespace lumvane::SpriteClock
