/*
 * Asks a paired computer to do something, by way of the backend, and waits for the answer. The
 * public calls choose a verb, its arguments and a time limit; ask files the request and polls it;
 * toolAsk and liveAsk turn its last state into a result or an APIError. A request that outlasts
 * its limit comes back from ask unfinished, and each of the two callers reports that as a 504.
 */
#include "core/cloud/CloudStore.h"

#include "core/cloud/ComputerTools.h"
#include "core/cloud/LiveAgents.h"
#include "core/cloud/SupabaseClient.h"

namespace lumvane::cloud {
namespace {

constexpr Duration toolInterval = 800ms;
constexpr Duration liveInterval = 600ms;
constexpr char couldNot[] = "The computer couldn't do that";

// Where a request stands, in the backend's words.
enum class AskStatus { queued, running, done, expired };
LUMVANE_ENUM(AskStatus, queued, running, done, expired)

} // namespace

struct CloudStore::Ask {
    Uuid machine;
    QString verb;
    QJsonObject args;
    // Counted from the moment the backend has taken the request, not from the call.
    Duration wait;
};

// A request as the backend, which relays it to the computer, reports it.
template <typename Result>
struct CloudStore::TypedAsk {
    // Names the request in every later poll.
    Uuid id;
    Word<AskStatus> status;
    std::optional<QString> error;
    // Can be missing even when the status is done: toolAsk treats that as a failure, liveAsk as an
    // empty result.
    std::optional<Result> result;
    LUMVANE_RECORD(TypedAsk, id, status, error, result)

    bool finished() const { return status != AskStatus::queued && status != AskStatus::running; }
};

// Files the request and polls it until it has finished or its time is up.
template <typename Result>
Task<CloudStore::TypedAsk<Result>> CloudStore::ask(Ask ask, Duration interval, CancelToken token)
{
    const QJsonObject parameters{{"p_machine", ask.machine.upper()}, {"p_verb", ask.verb}, {"p_args", ask.args}};
    TypedAsk<Result> request;
    // A refusal to take the request is the user's to read; a poll's failure is passed on as it is.
    try {
        request = co_await m_scope(m_db.rpc<TypedAsk<Result>>("my_computer_agents", parameters));
    } catch (const APIError& error) {
        throw APIError(error.status, LiveAgents::sentence(error));
    }
    // Set after filing, so a slow start doesn't eat into the wait. A 40 s wait with 600 ms pauses
    // allows 67 polls at the very most, fewer as each poll takes time too.
    const QDateTime deadline = m_clock().addMSecs(ask.wait.count());
    while (!request.finished() && m_clock() < deadline) {
        // The pause comes before the poll because the state just received is still fresh. The
        // deadline is tested before the pause, so the last poll may end a little after it.
        co_await m_scope(m_pause(interval, token));
        request =
            co_await m_scope(m_db.rpc<TypedAsk<Result>>("my_computer_agent_request", {{"p_id", request.id.upper()}}));
    }
    // May still be queued or running here, so callers must test finished() before they read the
    // result.
    co_return request;
}

template <typename Result>
Task<Result> CloudStore::toolAsk(Ask wanted, CancelToken token)
{
    const auto request = co_await ask<Result>(wanted, toolInterval, token);
    if (!request.finished())
        throw APIError(504, "The computer is still working on that. Check again in a moment.");
    // A request that is done but brought no result falls through to the errors below.
    if (request.status == AskStatus::done && request.result)
        co_return *request.result;

    // The reported error comes first; the fixed sentences stand in only when there is none.
    const QString problem =
        request.error.value_or(request.status == AskStatus::expired ? "The computer didn't answer in time" : couldNot);
    // An old CLI takes every verb for one that drives an agent.
    if (problem.contains("name an agent"))
        throw APIError(426, "Update the Lumvane CLI on this computer to look after its tools from here.");
    throw APIError(422, LiveAgents::sentence(problem));
}

Task<ComputerTools> CloudStore::computerTools(Uuid machine, CancelToken token)
{
    return toolAsk<ComputerTools>({machine, "tools", {}, 60s}, token);
}

Task<ToolUpdated> CloudStore::updateTool(Uuid machine, QString tool, CancelToken token)
{
    // An update gets by far the longest wait of these calls, 620 s against 60 s for listing the
    // tools.
    return toolAsk<ToolUpdated>({machine, "update", {{"tool", tool}}, 620s}, token);
}

Task<ToolModelList> CloudStore::toolModels(Uuid machine, QString tool, CancelToken token)
{
    return toolAsk<ToolModelList>({machine, "models", {{"tool", tool}}, 200s}, token);
}

Task<ToolModelChoice> CloudStore::setToolModel(Uuid machine, QString tool, QString model, CancelToken token)
{
    return toolAsk<ToolModelChoice>({machine, "set_model", {{"tool", tool}, {"model", model}}, 60s}, token);
}

Task<LiveResult> CloudStore::liveAsk(Uuid machine, QString verb, QJsonObject args, CancelToken token)
{
    const auto request = co_await ask<LiveResult>({machine, verb, args, 40s}, liveInterval, token);
    if (!request.finished())
        throw APIError(504, "The computer is still working on that. Try again in a moment.");
    if (request.status != AskStatus::done)
        throw APIError(422, LiveAgents::sentence(request.error.value_or(couldNot)));
    // Done without a result is a success here, unlike in toolAsk, and gives a default LiveResult.
    co_return request.result.value_or(LiveResult());
}

} // namespace lumvane::cloud
