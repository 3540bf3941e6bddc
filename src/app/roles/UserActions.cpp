/*
 * Launches work in a scope of its own and puts the text of a failure into the notice. Work with a
 * subject first passes through the set of subjects under way, which turns a repeat away until the
 * first has ended.
 */
#include "app/roles/UserActions.h"

#include "base/Failure.h"
#include "base/Watch.h"

namespace lumvane {

void UserActions::attempt(Task<> work)
{
    m_scope.launch(std::move(work), noticeHandler());
}

void UserActions::attempt(const std::function<void()>& work)
{
    // Only a Failure becomes the notice; other exceptions go on to the caller.
    try {
        work();
    } catch (const Failure& failure) {
        notice = describe(failure);
    }
}

void UserActions::attemptOnce(const QString& subject, std::function<Task<>()> begin)
{
    if (!underway(subject))
        attempt(whileUnderway(subject, std::move(begin)));
}

Task<> UserActions::whileUnderway(QString subject, std::function<Task<>()> begin)
{
    const auto underway =
        m_scope.whileUnderway([&] { modify(m_underway, [&](QSet<QString>& subjects) { subjects.insert(subject); }); },
                              [&] { modify(m_underway, [&](QSet<QString>& subjects) { subjects.remove(subject); }); });
    // `begin` lives in this coroutine's frame, so what it captured outlasts every suspension of
    // the work.
    co_await begin();
}

FailureHandler UserActions::noticeHandler()
{
    return [this](const QString& message) { notice = message; };
}

} // namespace lumvane
