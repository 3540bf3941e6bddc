/*
 * Makes the store's calls about agents and their pairing. Creating or pausing an agent ends with a
 * refresh(), so that the published lists catch up; the other calls leave the store's state alone.
 * Ids go out in upper case to the rpc calls and in lower case to the site's.
 */
#include "core/cloud/CloudStore.h"

#include "core/cloud/AgentDiagnosis.h"
#include "core/cloud/CreatedAgent.h"
#include "core/cloud/Pairing.h"
#include "core/cloud/SupabaseClient.h"

namespace lumvane::cloud {

Task<QList<CloudAgent>> CloudStore::agentsIn(Uuid workspace)
{
    // An empty list may just not be loaded yet, as after a change of workspace, so it is fetched
    // rather than believed.
    if (workspace == workspaceID() && !agents().isEmpty())
        co_return agents();
    co_return co_await m_scope(m_db.rpc<QList<CloudAgent>>("my_agents", {{"p_workspace", workspace.upper()}}));
}

Task<CreatedAgent> CloudStore::createAgent(QString name, QString runtime)
{
    const auto target = addTarget();
    // With no workspace to add to, this throws before anything is sent.
    const Uuid workspace = chosen(target ? std::optional(target->id) : std::nullopt);
    const QJsonObject body{
        {"workspace_id", workspace.lower()}, {"name", name}, {"runtime", runtime}, {"goal_ids", QJsonArray()}};
    const auto created = co_await m_scope(m_db.site<CreatedAgent>("api/app/agents", body));
    // Trouble in the refresh lands in error(), so it doesn't make a finished creation look failed.
    // If a pass is already running, this one is dropped and the agent appears with a later pass.
    co_await refresh();
    co_return created;
}

Task<> CloudStore::setPaused(CloudAgent agent, bool paused)
{
    co_await m_scope(m_db.rpcData("set_agent_paused", {{"p_agent", agent.id.upper()}, {"p_paused", paused}}));
    co_await refresh();
}

Task<> CloudStore::sendTestWake(Uuid agent)
{
    co_await m_db.rpcData("start_wake_test", {{"p_agent", agent.upper()}});
}

Task<AgentDiagnosis> CloudStore::diagnose(CloudAgent agent)
{
    return m_db.site<AgentDiagnosis>("api/app/agents/" + agent.id.lower() + "/status", {});
}

Task<Pairing> CloudStore::pairing(Uuid agent)
{
    return m_db.rpc<Pairing>("agent_pairing", {{"p_agent", agent.upper()}});
}

Task<std::optional<QString>> CloudStore::approvePairing(Uuid request, QString code)
{
    constexpr auto tryAgain = "Couldn't approve. Please try again.";
    // An incomplete code is answered here, without a call to the backend.
    const std::optional<QString> complete = Pairing::code(code);
    if (!complete)
        co_return QString("The code is eight letters and digits, like ABCD-EFGH.");
    try {
        const QJsonObject parameters{{"p_request", request.upper()}, {"p_code", *complete}};
        // Awaited inside the try, so that a failed call becomes a text for the user instead of an
        // exception: status 403 names the owner, 500 asks to try again.
        co_return (co_await m_db.rpc<PairApproval>("approve_pair_request", parameters)).problem();
    } catch (const APIError& error) {
        co_return QString(error.status == 403 ? "Only the agent's owner can approve this." : tryAgain);
    } catch (const Failure&) {
        co_return QString(tryAgain);
    }
}

Task<> CloudStore::denyPairing(Uuid request)
{
    co_await m_db.rpcData("deny_pair_request", {{"p_request", request.upper()}});
}

} // namespace lumvane::cloud
