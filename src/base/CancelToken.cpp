/*
 * Shares one cancelled flag and a list of listeners among all copies of a token. Cancelling sets
 * the flag, then runs each listener whose context still lives.
 */
#include "base/CancelToken.h"

#include "base/ThreadRule.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace lumvane {

// The flag is atomic because workers poll it. The list has no lock, so it is touched on the main
// thread only.
struct CancelToken::State {
    struct Listener {
        QPointer<QObject> context;
        std::function<void()> action;
    };

    std::atomic<bool> cancelled = false;
    std::vector<Listener> listeners;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

void CancelToken::cancel() const
{
    CALLED_ON(main);
    m_state->cancelled = true;
    // The list is emptied before the actions run, so an action may use this token again and a
    // second cancel() repeats nothing.
    for (const auto& listener : std::exchange(m_state->listeners, {})) {
        if (listener.context)
            listener.action();
    }
}

bool CancelToken::cancelled() const
{
    return m_state->cancelled;
}

void CancelToken::throwIfCancelled() const
{
    if (cancelled())
        throw Cancelled{};
}

void CancelToken::onCancel(QObject* context, std::function<void()> action) const
{
    CALLED_ON(main);
    if (cancelled())
        return action();
    // Listeners whose context is gone are dropped at each registration, or a long-lived token
    // would gather them.
    std::erase_if(m_state->listeners, [](const auto& listener) { return !listener.context; });
    m_state->listeners.push_back({context, std::move(action)});
}

CancelToken CancelToken::either(const CancelToken& one, const CancelToken& other, QObject* context)
{
    const CancelToken joint;
    // The actions hold a copy of the joint token, which shares its state. If either token is
    // already cancelled, the joint one is returned cancelled.
    for (const CancelToken* token : {&one, &other})
        token->onCancel(context, [joint] { joint.cancel(); });
    return joint;
}

} // namespace lumvane
