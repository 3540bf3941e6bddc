#include "base/Watch.h"

#include <QPointer>

namespace lumvane {
namespace {

class Watcher : public QObject {
public:
    Watcher(QObject* owner, std::function<void()> update)
        : QObject(owner)
        , m_update(std::make_shared<std::function<void()>>(std::move(update)))
    {
    }

    // The binding records what the update reads. When Qt evaluates it again after a change, it reads nothing, which
    // drops the dependencies until the queued run records them anew.
    void run()
    {
        const QPointer<Watcher> alive(this);
        m_due = true;
        m_tracker.setBinding([this] {
            if (std::exchange(m_due, false)) {
                const auto update = m_update;
                (*update)();
            } else {
                runSoon();
            }
            return true;
        });
        if (alive)
            catchUpWithOwnChange();
    }

private:
    void runSoon() { QMetaObject::invokeMethod(this, &Watcher::run, Qt::QueuedConnection); }

    // When the update changes what it has read, Qt only notes a loop. One more run sees the new value; no second, so
    // that an update which never settles can't keep the thread busy.
    void catchUpWithOwnChange()
    {
        m_catchingUp = !m_catchingUp && m_tracker.binding().error().hasError();
        if (m_catchingUp)
            runSoon();
    }

    std::shared_ptr<std::function<void()>> m_update;
    QProperty<bool> m_tracker;
    bool m_due = false;
    bool m_catchingUp = false;
};

} // namespace

QObject* watch(QObject* owner, std::function<void()> update)
{
    auto* watcher = new Watcher(owner, std::move(update));
    watcher->run();
    return watcher;
}

void untracked(const std::function<void()>& work)
{
    bool done = false;
    QProperty<bool> sink;
    sink.setBinding([&] {
        if (!std::exchange(done, true))
            work();
        return true;
    });
}

} // namespace lumvane
