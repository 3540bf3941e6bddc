/*
 * Starts, retries, cancels and reads machine sessions through backend calls. The three that change
 * a session await refresh() before they return, and skip it when the backend call throws. Reading
 * a session or its transcript and answering a tool call don't refresh.
 */
#include "core/cloud/CloudStore.h"

#include "base/Strings.h"
#include "core/cloud/SessionDetail.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/TranscriptPage.h"

namespace lumvane::cloud {
namespace {

// A longer note is cut to this length instead of being refused.
constexpr int longestNote = 2000;
constexpr int eventsPerPage = 200;

struct Answer {
    QString status;
    LUMVANE_RECORD(Answer, status)
};

} // namespace

Task<Uuid> CloudStore::requestSession(Uuid computer, Uuid goal, std::optional<Uuid> task, QString runtime, QString note,
                                      bool supervised)
{
    // The note is trimmed before it is cut, so blanks at its start don't use up the limit. The
    // task is sent even when there is none.
    QJsonObject parameters{
        {"p_machine", computer.upper()},
        {"p_goal", goal.upper()},
        {"p_task", Json::encode(task)},
        {"p_runtime", runtime},
        {"p_note", Strings::prefix(note.trimmed(), longestNote)},
    };
    // Sent only when true; otherwise the parameter is left out altogether.
    if (supervised)
        parameters["p_supervised"] = true;
    const Uuid started = co_await m_scope(m_db.rpc<Uuid>("request_machine_session", parameters));
    co_await refresh();
    co_return started;
}

Task<SessionDetail> CloudStore::sessionDetail(Uuid session, CancelToken token)
{
    return m_db.rpc<SessionDetail>("my_machine_session", {{"p_session", session.upper()}}, std::move(token));
}

Task<TranscriptPage> CloudStore::transcript(Uuid session, std::optional<qint64> after, CancelToken token)
{
    // One call asks for at most 200 events, so a longer transcript takes several calls with a
    // different position in after.
    return m_db.rpc<TranscriptPage>(
        "my_machine_session_transcript",
        {{"p_session", session.upper()}, {"p_after", Json::encode(after)}, {"p_limit", eventsPerPage}},
        std::move(token));
}

Task<QString> CloudStore::answerToolCall(Uuid call, bool allow)
{
    // The status is handed on as the backend words it, without a check against known values.
    co_return (co_await m_db.rpc<Answer>("answer_tool_call", {{"p_call", call.upper()}, {"p_allow", allow}})).status;
}

Task<> CloudStore::cancelSession(Uuid session)
{
    // The reply's content isn't needed, so nothing is decoded from it.
    co_await m_scope(m_db.rpcData("cancel_machine_session", {{"p_session", session.upper()}}));
    co_await refresh();
}

Task<Uuid> CloudStore::retrySession(Uuid session, QString mode, QString note)
{
    const QJsonObject parameters{
        {"p_session", session.upper()}, {"p_mode", mode}, {"p_note", Strings::prefix(note, longestNote)}};
    // The id is kept across the refresh, which runs before the caller gets it.
    const Uuid started = co_await m_scope(m_db.rpc<Uuid>("retry_machine_session", parameters));
    co_await refresh();
    co_return started;
}

} // namespace lumvane::cloud
