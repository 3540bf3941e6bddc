#pragma once

#include "base/Task.h"
#include "base/TaskScope.h"

#include <QProperty>

#include <functional>

namespace lumvane {

// Runs what the user asked for to its end, whatever becomes of the view that asked; a failure becomes the notice, which
// the window shows until the user has read it.
class UserActions {
public:
    UserActions() = default;
    Q_DISABLE_COPY_MOVE(UserActions)

    QProperty<std::optional<QString>> notice; // why the user's last action failed

    void attempt(Task<> work);
    void attempt(const std::function<void()>& work);
    FailureHandler noticeHandler();

private:
    TaskScope m_scope;
};

} // namespace lumvane
