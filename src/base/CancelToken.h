#pragma once

#include "base/Failure.h"

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace lumvane {

// A shared "stop" flag. Copies share it; any thread may read it, the main thread sets it.
class CancelToken {
public:
    CancelToken();

    void cancel() const;
    bool cancelled() const;
    void throwIfCancelled() const;

    // Calls `action` on cancellation (at once if that is past), unless `context` is gone by then. Main thread only.
    void onCancel(QObject* context, std::function<void()> action) const;

    // A token that is cancelled with either of the two, while `context` lives.
    static CancelToken either(const CancelToken& one, const CancelToken& other, QObject* context);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace lumvane
