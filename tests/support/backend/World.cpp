/*
 * Answers procedure calls and site requests by reading and changing one JSON document in place.
 * callProcedure picks its handler from a table by name and callSite by path; the handlers find
 * their records by id, and a Refusal thrown on the way tells the caller that something is absent.
 * What one call leaves for a later one, such as pairings, sessions and filed requests, lives in
 * that document. Time does not pass by itself here: pairings, wake tests and filed requests
 * advance when they are polled. Nothing here locks the document, so calls on the same one must not
 * overlap.
 */
#include "support/backend/World.h"

#include "support/BuildPaths.h"
#include "support/StandInBackend.h"
#include "support/backend/PairedComputer.h"

#include <QRegularExpression>

#include <fstream>
#include <map>

namespace lumvane::test::backend {
namespace {

// Two wrong codes leave a request open, with 2 and then 1 try left; the third takes it away in
// approvePairing.
constexpr int pairingTries = 3;
constexpr int pairingLifetime = 600;

// Walks arrays and objects down to their texts and rewrites those in place. Keys of objects are
// not touched, since the loop yields values.
void resolveTimes(Json& value)
{
    if (value.is_structured()) {
        for (Json& child : value)
            resolveTimes(child);
    } else if (value.is_string()) {
        const std::string text = value;
        // The cut at 3 keeps the sign: "now-40" gives "-40" and so -40, "now+60" gives 60. Sample
        // text that begins this way must go on with a number, or std::stoi throws.
        if (text.starts_with("now-") || text.starts_with("now+"))
            value = timestamp(std::stoi(text.substr(3)));
    }
}

// An agent, goal or machine of any workspace.
Json& anywhere(Json& world, const char* list, const Json& id)
{
    for (Json& workspace : world["workspaces"]) {
        // A Refusal from withId means here that this workspace lacks the id, so the search goes
        // on. The 404 below is thrown once no workspace is left.
        try {
            return withId(workspace[list], id);
        } catch (const Refusal&) {
            continue;
        }
    }
    throw Refusal{404, "not found", "P0002"};
}

// A missing parameter makes at() throw the JSON library's own exception, not a Refusal. The same
// holds for the other handlers that read with at().
Json& workspaceOf(Json& world, const Json& parameters)
{
    return withId(world["workspaces"], parameters.at("p_workspace"));
}

Json& sessionOf(Json& world, const Json& parameters)
{
    return withId(world["sessions"], parameters.at("p_session"));
}

Json& pairingOf(Json& world, const Json& agentId)
{
    // Looking the agent up first makes an unknown id throw before an entry is made for it, and the
    // key comes from the stored record.
    const std::string id = anywhere(world, "agents", agentId)["id"];
    // emplace leaves an existing entry as it is and returns it, so the empty list of requests is
    // put in on the first call for an agent and never replaces a later state.
    return world["pairings"].emplace(id, Json{{"requests", Json::array()}}).first.value();
}

// Copies the named keys. One that the record lacks comes out as null, so the result has all of
// them.
Json only(const Json& record, std::initializer_list<const char*> keys)
{
    Json part = Json::object();
    for (const char* key : keys)
        part[key] = record.value(key, Json());
    return part;
}

// "Ada Byron" becomes "ada-byron". chatRoom hands these out and postMessage looks for them, so
// both have to go through here.
std::string handleOf(const Json& agent)
{
    return QString::fromStdString(agent.at("name")).toLower().replace(u' ', u'-').toStdString();
}

Json workspaces(Json& world, const Json&)
{
    Json list = Json::array();
    for (const Json& workspace : world["workspaces"])
        list.push_back(only(workspace, {"id", "name", "kind", "role", "group_chat"}));
    return list;
}

// Takes a copy because [] on a JSON object that can change inserts missing keys. A session without
// a task thus gets a null title in its row, and the stored session stays as it was.
Json sessionRow(Json session)
{
    Json row = only(session, {"id", "status", "runtime", "note", "summary", "error", "created_at", "branch"});
    row["goal"] = session["goal"]["title"];
    row["task"] = session["task"]["title"];
    // Missing progress reads as null, which counts as empty, so the row then has no last_progress.
    if (!session["progress"].empty())
        row["last_progress"] = session["progress"].back()["text"];
    return row;
}

Json machines(Json& world, const Json& parameters)
{
    // A copy of the list: the sessions put into each machine below belong to the answer, not to
    // the world.
    Json list = workspaceOf(world, parameters)["machines"];
    for (Json& machine : list) {
        machine["sessions"] = Json::array();
        for (const Json& session : world["sessions"]) {
            if (session["machine"]["id"] == machine["id"])
                machine["sessions"].push_back(sessionRow(session));
        }
    }
    return list;
}

Json orgChart(Json& world, const Json& parameters)
{
    Json chart = only(workspaceOf(world, parameters), {"departments", "members", "agents"});
    chart["coordinator"] = true;
    for (Json& agent : chart["agents"]) {
        agent["paused"] = agent["health"] == "paused";
        // emplace fills in the viewer as owner where the agent names none; an owner already there
        // stays.
        agent.emplace("owner_member_id", world["viewer"]["member_id"]);
    }
    return chart;
}

Json chatRoom(Json& world, const Json& parameters)
{
    Json room = Json::object();
    for (const Json& agent : workspaceOf(world, parameters)["agents"]) {
        // A new agent is listed in the room but gets no handle. Both lists come into being with
        // their first entry, so their keys are absent when there is nothing to put in.
        const bool inChat = agent["health"] != "new";
        room["agents"].push_back({{"id", agent["id"]}, {"label", agent["name"]}, {"in_chat", inChat}});
        if (inChat)
            room["handles"].push_back({{"type", "agent"}, {"id", agent["id"]}, {"handle", handleOf(agent)}});
    }
    return room;
}

Json setPaused(Json& world, const Json& parameters)
{
    anywhere(world, "agents", parameters.at("p_agent"))["health"] = parameters.at("p_paused") ? "paused" : "healthy";
    return nullptr;
}

// Each look at a pairing moves it one step on, as time would.
Json pairing(Json& world, const Json& parameters)
{
    // "passed" leads to itself, so polling may go on after the end. A state that is not in the
    // table makes at() throw.
    static const std::map<std::string, std::string> nextWakeState{
        {"scheduled", "sent"}, {"sent", "heard"}, {"heard", "passed"}, {"passed", "passed"}};
    Json& state = pairingOf(world, parameters.at("p_agent"));
    // The answer is the state before this step. After startWakeTest, four looks in turn show
    // "scheduled", "sent", "heard" and "passed"; after an approval, the first look shows
    // "approved" and the next one "paired".
    Json seen = state;
    if (state.contains("approved")) {
        state["paired"] = state["approved"];
        state.erase("approved");
        // The agent turns healthy in the same step that makes it paired, not at the approval
        // itself.
        anywhere(world, "agents", parameters["p_agent"]).update({{"health", "healthy"}, {"last_seen_at", timestamp()}});
    }
    if (state.contains("wake_test"))
        state["wake_test"]["state"] = nextWakeState.at(state["wake_test"]["state"]);
    return seen;
}

Json startWakeTest(Json& world, const Json& parameters)
{
    // Replaces a test that is under way, so the next look starts from "scheduled" again. Requests
    // of the same pairing are kept.
    pairingOf(world, parameters.at("p_agent"))["wake_test"] = {{"state", "scheduled"}};
    return nullptr;
}

// An agent has at most one pending request here.
Json* pairingAsking(Json& world, const Json& parameters)
{
    // Ids are compared as exact text, so one sent in capitals is lowered first.
    const QString id = QString::fromStdString(parameters.at("p_request")).toLower();
    for (Json& state : world["pairings"]) {
        // The check for an empty list must come first, since answered requests are cleared and
        // index 0 would then not exist.
        if (!state["requests"].empty() && state["requests"][0]["id"] == id.toStdString())
            return &state;
    }
    return nullptr;
}

Json approvePairing(Json& world, const Json& parameters)
{
    Json* state = pairingAsking(world, parameters);
    // An unknown request and one already answered look the same here, because answering clears it.
    if (!state)
        return {{"ok", false}, {"error", "not_found"}};
    Json& requests = (*state)["requests"];
    // The typed code is raised to capitals before the comparison, so small letters are accepted.
    if (QString::fromStdString(parameters.at("p_code")).toUpper() == StandInBackend::pairingCode) {
        (*state)["approved"] = {{"device", requests[0]["device"]}, {"at", timestamp()}};
        // The request may go only after its device has been copied into "approved". From there
        // pairing() takes over at the next looks.
        requests.clear();
        return {{"ok", true}};
    }
    // With three tries, wrong codes answer 2, 1 and 0 left. At 0 the request is dropped, so a
    // fourth attempt gets "not_found", even with the right code.
    const int left = requests[0]["tries_left"].get<int>() - 1;
    requests[0]["tries_left"] = left;
    if (left == 0)
        requests.clear();
    return {{"ok", false}, {"error", "wrong_code"}, {"tries_left", left}};
}

// Answers null whether or not there was a request to drop.
Json denyPairing(Json& world, const Json& parameters)
{
    if (Json* state = pairingAsking(world, parameters))
        (*state)["requests"].clear();
    return nullptr;
}

Json queueSession(Json& world, Json session, const Json& note)
{
    // These fields replace whatever the caller's session held under the same names.
    session.update({{"id", newId()},
                    {"status", "queued"},
                    {"note", note},
                    {"created_at", timestamp()},
                    {"events", Json::array()}});
    // Goes in at the front, so lists of sessions show the newest first. This moves the other
    // sessions, so a reference into the list must not be used afterwards.
    world["sessions"].insert(world["sessions"].begin(), session);
    return session["id"];
}

Json requestSession(Json& world, const Json& parameters)
{
    Json& goal = anywhere(world, "goals", parameters.at("p_goal"));
    // The machine and the goal are copied into the session, so a later change to either does not
    // show in it.
    Json session = {
        {"runtime", parameters.at("p_runtime")},
        {"supervised", parameters.value("p_supervised", false)},
        {"machine", only(anywhere(world, "machines", parameters.at("p_machine")), {"id", "name", "online"})},
        {"goal", only(goal, {"id", "title"})},
    };
    // p_task must be given but may be null. The session then has no task key, which sessionRow
    // copes with.
    if (!parameters.at("p_task").is_null())
        session["task"] = only(withId(goal["tasks"], parameters["p_task"]), {"id", "title"});
    return queueSession(world, session, parameters.at("p_note"));
}

Json retrySession(Json& world, const Json& parameters)
{
    // Points into the list that queueSession inserts into, so all that is needed from it is copied
    // before that call.
    const Json& earlier = sessionOf(world, parameters);
    Json session = only(earlier, {"runtime", "supervised", "machine", "goal", "task"});
    // Mode "fix" carries on with the earlier branch, or null if there was none; in other modes the
    // new session gets no branch key.
    if (parameters.at("p_mode") == "fix")
        session["branch"] = earlier.value("branch", Json());
    return queueSession(world, session, parameters.at("p_note"));
}

Json cancelSession(Json& world, const Json& parameters)
{
    // Setting tool_calls to null withdraws the open questions: answerToolCall passes over this
    // session from then on and reports "expired".
    sessionOf(world, parameters)
        .update({{"status", "canceled"}, {"finished_at", timestamp()}, {"tool_calls", nullptr}});
    return nullptr;
}

Json transcript(Json& world, const Json& parameters)
{
    const Json& events = sessionOf(world, parameters)["events"];
    // total counts all events of the session, not those on this page.
    Json page = {{"events", Json::array()}, {"total", events.size()}};
    for (const Json& event : events) {
        // Null for p_after starts at the first event. Otherwise p_after is the last seq already
        // seen, which relies on the events standing in rising order of seq.
        if (!parameters.at("p_after").is_null() && event["seq"] <= parameters["p_after"])
            continue;
        // The check comes before the append, so next_after appears only when a further event
        // exists. With seq 1 to 5 and a limit of 2, the first page holds 1 and 2 and next_after is
        // 2; asking after 3 gives 4 and 5 and no next_after.
        if (page["events"].size() == parameters.at("p_limit")) {
            page["next_after"] = page["events"].back()["seq"];
            break;
        }
        page["events"].push_back(event);
    }
    return page;
}

Json answerToolCall(Json& world, const Json& parameters)
{
    // The call comes without its session, so the sessions are searched for it. The id is lowered
    // because the comparison is exact.
    const std::string id = QString::fromStdString(parameters.at("p_call")).toLower().toStdString();
    for (Json& session : world["sessions"]) {
        // Finding and removing are one step: erase_if returns how many calls it took out. A second
        // answer to the same call therefore finds nothing and gets "expired".
        if (session["tool_calls"].is_array()
            && std::erase_if(session["tool_calls"].get_ref<Json::array_t&>(),
                             [&](const Json& call) { return call["id"] == id; })
                > 0)
            return {{"status", parameters.at("p_allow") ? "allowed" : "denied"}};
    }
    return {{"status", "expired"}};
}

Json fileRequest(Json& world, const Json& parameters)
{
    // An unknown machine throws here, before anything is filed. Whether it is online is copied
    // now, and pollRequest decides by that copy.
    const Json& machine = anywhere(world, "machines", parameters.at("p_machine"));
    Json request = {{"id", newId()},
                    {"status", "queued"},
                    {"verb", parameters.at("p_verb")},
                    {"args", parameters.at("p_args")},
                    {"online", machine["online"]}};
    world["requests"].push_back(request);
    return request;
}

// Each poll moves a request one step on: queued, running, done.
Json pollRequest(Json& world, const Json& parameters)
{
    Json& request = withId(world["requests"], parameters.at("p_id"));
    // The answer is the state after the step, unlike in pairing(): an online request shows
    // "running" at the first poll and its outcome at the second. "done", "failed" and "expired"
    // have no further step, so the verb runs at most once.
    if (request["status"] == "queued") {
        request["status"] = request["online"] ? "running" : "expired";
    } else if (request["status"] == "running") {
        try {
            // runVerb finishes before update begins, so a Refusal leaves the request untouched
            // until the handler marks it failed.
            request.update(
                {{"status", "done"}, {"result", runVerb(world["computer"], request["verb"], request["args"])}});
        } catch (const Refusal& refusal) {
            request.update({{"status", "failed"}, {"error", refusal.message}});
        }
    }
    return request;
}

Json createAgent(Json& world, const Json& body)
{
    static const QStringList pairingRuntimes{"vore", "instinct", "hermes", "openclaw", "grok_bot", "dots", "other"};
    const std::string id = newId();
    Json agent = only(body, {"name", "runtime"});
    // Copied before the agent gets its inner fields, so the answer has the name and runtime
    // without health or activity.
    Json created = agent;
    agent.update({{"id", id}, {"sprite_seed", id}, {"mine", true}, {"health", "new"}, {"activity", "idle"}});
    // The agent must be in its workspace before pairingOf is called below, which looks it up and
    // would throw a 404.
    withId(world["workspaces"], body.at("workspace_id"))["agents"].push_back(agent);

    created.update({{"agent_id", id},
                    {"workspace_id", body["workspace_id"]},
                    {"prompt", "Join my Lumvane workspace with the key lva_sample_key."}});
    // For a listed runtime a pairing request is waiting at once, as if the computer had already
    // asked. For others the answer has no "connect".
    if (pairingRuntimes.contains(QString::fromStdString(body.at("runtime")))) {
        created["connect"] = "pair";
        pairingOf(world, id)["requests"].push_back({{"id", newId()},
                                                    {"device", "new-computer"},
                                                    {"expires_at", timestamp(pairingLifetime)},
                                                    {"tries_left", pairingTries}});
    }
    return created;
}

Json postMessage(Json& world, const Json& body)
{
    Json& workspace = withId(world["workspaces"], body.at("workspace"));
    // The message keeps the id that the client chose.
    Json message = {{"id", body.at("client_message_id")},
                    {"sender_type", "human"},
                    {"sender_id", world["viewer"]["member_id"]},
                    {"sender_name", "Ada"},
                    {"kind", "message"},
                    {"body", body.at("body")},
                    {"created_at", timestamp()}};
    for (const Json& agent : workspace["agents"]) {
        // The text must begin with the handle and a space after it: "@ada-byron hello" mentions
        // Ada Byron, but neither an agent called Ada nor anyone when the space is missing.
        if (body["body"].get<std::string>().starts_with("@" + handleOf(agent) + " "))
            message["mentions"].push_back({{"type", "agent"}, {"id", agent["id"]}});
    }
    workspace["chat"].push_back(message);
    return only(message, {"id"});
}

// Any health other than "healthy" gets the same one issue, so a new or a paused agent does too.
Json diagnose(const Json& agent)
{
    if (agent["health"] == "healthy")
        return {{"ok", true}, {"summary", "Everything looks fine."}, {"issues", Json::array()}};
    const Json issue = {{"key", "check-in"},
                        {"code", "no_check_in"},
                        {"severity", "warning"},
                        {"title", "It isn't checking in"},
                        {"detail", "Start the agent on its computer, then send a test wake."}};
    return {{"ok", false}, {"summary", "One thing needs a look."}, {"issues", Json::array({issue})}};
}

} // namespace

Json sampleWorld()
{
    // Read afresh on each call, so one caller's changes do not reach another's world. An
    // unreadable file makes parse throw.
    Json world = Json::parse(std::ifstream(sourcePath("tests/support/backend/sample.json").toStdString()));
    resolveTimes(world);
    return world;
}

Json callProcedure(Json& world, const std::string& name, const Json& parameters)
{
    // The lambdas return Json by value, so callers get copies and cannot change the world through
    // an answer.
    static const std::map<std::string, Json (*)(Json&, const Json&)> procedures{
        {"my_workspaces", workspaces},
        {"my_agents", [](Json& w, const Json& p) { return workspaceOf(w, p)["agents"]; }},
        {"my_machines", machines},
        {"my_goals", [](Json& w, const Json& p) { return workspaceOf(w, p)["goals"]; }},
        {"org_chart", orgChart},
        {"goal_board", [](Json& w, const Json& p) { return anywhere(w, "goals", p.at("p_goal"))["tasks"]; }},
        {"set_agent_paused", setPaused},
        {"start_wake_test", startWakeTest},
        {"agent_pairing", pairing},
        {"approve_pair_request", approvePairing},
        {"deny_pair_request", denyPairing},
        {"workspace_chat", [](Json& w, const Json& p) { return workspaceOf(w, p)["chat"]; }},
        {"chat_room", chatRoom},
        {"town_viewer", [](Json& w, const Json&) { return w["viewer"]; }},
        {"request_machine_session", requestSession},
        {"retry_machine_session", retrySession},
        {"cancel_machine_session", cancelSession},
        {"answer_tool_call", answerToolCall},
        {"my_machine_session", [](Json& w, const Json& p) { return sessionOf(w, p); }},
        {"my_machine_session_transcript", transcript},
        {"my_computer_agents", fileRequest},
        {"my_computer_agent_request", pollRequest},
    };
    const auto procedure = procedures.find(name);
    if (procedure == procedures.end())
        throw Refusal{404, "No such function"};
    return procedure->second(world, parameters);
}

Json callSite(Json& world, const std::string& path, const Json& body, const std::string& origin)
{
    // The anchors make the whole path match: 36 small hex digits or dashes, with nothing before or
    // after the pattern. Paths come without a leading slash.
    static const QRegularExpression statusPath(R"(\Aapi/app/agents/([0-9a-f-]{36})/status\z)");
    if (path == "api/app/agents")
        return createAgent(world, body);
    if (const auto match = statusPath.match(QString::fromStdString(path)); match.hasMatch())
        return diagnose(anywhere(world, "agents", match.captured(1).toStdString()));
    if (path == "api/app/town/messages")
        return postMessage(world, body);
    // The spaces at both ends are part of the answer, so a client has to trim them if it wants the
    // bare text.
    if (path == "api/app/next-prompt")
        return {{"prompt", " Run the tests and fix what fails. "}};
    if (path == "api/bugs")
        return {{"ok", true}};
    // Points back to the origin that the caller names and passes its state through unchanged.
    if (path == "api/app/git/ssh-key/start")
        return {{"url", origin + "/github/authorize?state=" + body.at("state").get<std::string>()}};
    if (path == "api/app/git/ssh-key")
        return {{"login", "ada"}, {"github_id", 1815}, {"name", "Ada Lovelace"}, {"added", true}};
    throw Refusal{404, "No such page"};
}

} // namespace lumvane::test::backend
