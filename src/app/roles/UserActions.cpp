#include "app/roles/UserActions.h"

#include "base/Failure.h"

namespace lumvane {

void UserActions::attempt(Task<> work)
{
    m_scope.launch(std::move(work), noticeHandler());
}

void UserActions::attempt(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Failure& failure) {
        notice = describe(failure);
    }
}

FailureHandler UserActions::noticeHandler()
{
    return [this](const QString& message) { notice = message; };
}

} // namespace lumvane
