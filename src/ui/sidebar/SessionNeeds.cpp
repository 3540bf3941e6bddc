/*
 * Starts an agent at most once at a time for one flag: startOnce drops a press while the flag is
 * up, and the coroutine lowers it however the start ends.
 */
#include "ui/sidebar/SessionNeeds.h"

#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"

#include <QScopeGuard>

namespace lumvane {
namespace {

// Takes its parameters by value, as the coroutine may outlive the references that startOnce was
// given.
Task<> startWhile(SessionNeeds needs, NewAgent agent, Live<bool> starting)
{
    starting.set(true);
    const auto done = qScopeGuard([&] { starting.set(false); });
    co_await needs.starter.startAgent(agent);
}

} // namespace

void startOnce(const SessionNeeds& needs, NewAgent agent, const Live<bool>& starting)
{
    if (!*starting)
        needs.actions.attempt(startWhile(needs, std::move(agent), starting));
}

} // namespace lumvane
