/*
 * Keeps one session's detail and transcript current by polling, until the session is over and its
 * transcript read to the end. What the user does goes through the shared actions, and an answer or
 * a cancel then triggers the next poll.
 */
#include "app/cloud/CloudSessionStore.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "core/cloud/CloudStore.h"

namespace lumvane {
namespace {

constexpr int mostPagesPerLoad = 10;

} // namespace

CloudSessionStore::CloudSessionStore(const CloudNeeds& needs, const Uuid& id, Duration interval)
    : m_cloud(needs.cloud)
    , m_navigation(needs.navigation)
    , m_actions(needs.actions)
    , m_id(id)
{
    m_poll.start(interval, [this] { return load(); });
}

template <typename T>
Task<> CloudSessionStore::reloadAfter(Task<T> action)
{
    // The token is taken while the store surely exists; after the wait it is checked before any
    // member is touched.
    const CancelToken gone = m_scope.token();
    co_await action;
    gone.throwIfCancelled();
    m_poll.trigger();
}

// A call takes one answer, and a session one cancel: what is pressed again before the service has answered is not sent.
void CloudSessionStore::answer(const Uuid& call, bool allow)
{
    m_actions.attemptOnce("tool call " + call.lower(),
                          [this, call, allow] { return reloadAfter(m_cloud.answerToolCall(call, allow)); });
}

void CloudSessionStore::cancel()
{
    m_actions.attemptOnce("cancel " + m_id.lower(), [this] { return reloadAfter(m_cloud.cancelSession(m_id)); });
}

void CloudSessionStore::retry(const QString& mode)
{
    if (!m_retrying)
        m_actions.attempt(followUp(mode));
}

Task<> CloudSessionStore::followUp(QString mode)
{
    const CancelToken gone = m_scope.token();
    const auto retrying = m_scope.whileUnderway([this] { m_retrying = true; }, [this] { m_retrying = false; });
    const Uuid id = co_await m_cloud.retrySession(m_id, mode, {});
    // A store that has gone by now no longer moves the user to the new session.
    gone.throwIfCancelled();
    m_navigation.setSelection(Selection::session(id));
}

Task<> CloudSessionStore::load()
{
    try {
        const auto detail = co_await m_scope(m_cloud.sessionDetail(m_id, m_scope.token()));
        m_detail = detail;
        co_await m_scope(readTranscript());
    } catch (const Failure& failure) {
        m_error = describe(failure);
        // Returning here skips the stop below, so a failed load is followed by another.
        co_return;
    }
    m_error = std::nullopt;
    if (!live() && !m_after)
        m_poll.stop();
}

Task<> CloudSessionStore::readTranscript()
{
    // Pages beyond the limit wait for the next load, which resumes from m_after: 23 pages take
    // three loads, of 10, 10 and 3.
    for (int pages = 0; pages < mostPagesPerLoad; ++pages) {
        std::optional<qint64> cursor = m_after;
        // With no page pending, reading resumes after the last event held: if its seq is 41, the
        // cursor is 41.
        if (!cursor && !m_events.value().isEmpty())
            cursor = m_events.value().last().seq;
        const auto page = co_await m_scope(m_cloud.transcript(m_id, cursor, m_scope.token()));
        append(page.events);
        m_after = page.nextAfter;
        if (!m_after)
            break;
    }
}

void CloudSessionStore::append(const QList<Event>& page)
{
    // Pages may overlap, so an event whose seq was already seen is dropped.
    QList<Event> unseen;
    for (const Event& event : page) {
        if (!m_seen.contains(event.seq))
            unseen << event;
        m_seen << event.seq;
    }
    if (!unseen.isEmpty())
        m_events = events() + unseen;
}

} // namespace lumvane
