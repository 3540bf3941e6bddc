#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>

namespace lumvane::test {

// While it lives, the animations of this thread move on by one frame's time at each frame, however late that frame
// comes: a loaded computer, which may draw a frame only after an animation's whole duration has passed, draws each
// animation in all its steps as a quick one does, just more slowly.
class SteadyFrames : public QAnimationDriver {
public:
    SteadyFrames();
    ~SteadyFrames() override;
    Q_DISABLE_COPY_MOVE(SteadyFrames)

    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_frames;
    qint64 m_elapsed = 0;
};

} // namespace lumvane::test
