#pragma once

#include "base/Task.h"

#include <functional>

namespace lumvane {

// Runs what the user asked for to its end, whatever becomes of the view that asked; a failure is told to the user.
class UserActions {
public:
    virtual void attempt(Task<> work) = 0;
    virtual void attempt(const std::function<void()>& work) = 0;
    virtual FailureHandler noticeHandler() = 0;

protected:
    UserActions() = default;
    ~UserActions() = default;
    Q_DISABLE_COPY_MOVE(UserActions)
};

} // namespace lumvane
