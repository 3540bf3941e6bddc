#pragma once

#include "base/Task.h"
#include "core/conversation/SideAnswer.h"
#include "core/conversation/SideChat.h"

namespace lumvane {

// Has the session's own tool answer one side question, read-only and on a copy of the session. Main thread only.
class SideRun {
public:
    using Update = std::function<void(const SideAnswer& soFar)>;

    SideRun() = default;
    ~SideRun() { stop(); }
    Q_DISABLE_COPY_MOVE(SideRun)

    // Lasts until the tool ends. One that gives no answer sets the answer's `failure`; one that can't be started
    // throws a Failure, and a run that was stopped before it started throws Cancelled.
    Task<SideAnswer> ask(const QString& question, const SideChat& chat, const std::optional<QString>& cwd,
                         const Environment& environment, Update update) const;

    // Ends the tool; ask() then gives what has come so far.
    void stop() const { m_stop.cancel(); }

private:
    CancelToken m_stop;
};

} // namespace lumvane
