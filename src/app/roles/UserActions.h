#pragma once

#include "base/Task.h"
#include "base/TaskScope.h"

#include <QProperty>
#include <QSet>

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
    // Runs the work that `begin` starts unless an earlier one on the same `subject` is still under way: a second press
    // of a slow action, or a second control acting on the same thing, does nothing until the first has ended.
    void attemptOnce(const QString& subject, std::function<Task<>()> begin);
    // Whether work on `subject` is under way; a binding that asks follows it.
    bool underway(const QString& subject) const { return m_underway.value().contains(subject); }
    FailureHandler noticeHandler();

private:
    Task<> whileUnderway(QString subject, std::function<Task<>()> begin);

    QProperty<QSet<QString>> m_underway;
    TaskScope m_scope;
};

} // namespace lumvane
