#include "support/ui/SteadyFrames.h"

#include <QTimerEvent>

namespace lumvane::test {
namespace {

constexpr int frameMilliseconds = 16;

} // namespace

SteadyFrames::SteadyFrames()
{
    install();
}

SteadyFrames::~SteadyFrames()
{
    uninstall();
}

// Each run of animations starts its own count, as the usual driver does.
void SteadyFrames::start()
{
    m_elapsed = 0;
    QAnimationDriver::start();
    m_frames.start(frameMilliseconds, Qt::PreciseTimer, this);
}

void SteadyFrames::stop()
{
    m_frames.stop();
    QAnimationDriver::stop();
}

void SteadyFrames::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_frames.timerId())
        return QAnimationDriver::timerEvent(event);
    m_elapsed += frameMilliseconds;
    advance();
}

} // namespace lumvane::test
