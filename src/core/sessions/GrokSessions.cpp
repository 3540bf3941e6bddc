/*
 * Lists the sessions in Grok's active_sessions.json whose processes are alive, and fills in each
 * from the folder kept for it under sessions. running() settles which entries count, then
 * sessionOf() looks up the folder and takes the title, the status and the transcript from it.
 * lastReply() starts from such a session and finds its folder again by id and working directory.
 * Nothing read is kept between calls, so each call goes back to the disk.
 */
#include "core/sessions/GrokSessions.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonFiles.h"
#include "base/JsonLists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/Url.h"
#include "core/sessions/SessionsLog.h"

namespace lumvane::GrokSessions {
namespace {

// Bounds the search for a status only; lastReply() calls lastLine() without it.
constexpr qint64 statusReach = 32'768;

using Status = ClaudeSession::Status;

std::optional<Status> entryOf(const QHash<QString, Status>& table, const QString& key)
{
    const auto found = table.constFind(key);
    return found != table.cend() ? std::optional(*found) : std::nullopt;
}

// Gives nothing for a line that tells no state, so that the search in status() goes on to an
// earlier one. Missing keys read as an empty kind, which is in neither table.
std::optional<Status> statusAfter(const QJsonObject& line)
{
    static const QHash<QString, Status> afterUpdate{
        {"turn_completed", Status::idle},
        {"user_message_chunk", Status::busy},
        {"agent_message_chunk", Status::busy},
        {"agent_thought_chunk", Status::busy},
        {"tool_call", Status::busy},
        {"tool_call_update", Status::busy},
        {"plan", Status::busy},
    };
    static const QHash<QString, Status> afterHook{
        {"user_prompt_submit", Status::busy}, {"pre_tool_use", Status::busy},
        {"post_tool_use", Status::busy},      {"stop", Status::idle},
        {"session_start", Status::idle},      {"session_end", Status::idle},
    };
    const QJsonValue update = line["params"]["update"];
    const QString kind = update["sessionUpdate"].toString();
    // Matches any kind with the word in it and comes before the tables, which list no such kind.
    if (kind.contains("permission"))
        return Status::waiting;
    // A hook's state lies in its event name: "hook_execution" with "stop" gives idle, with
    // "pre_tool_use" busy.
    return kind == "hook_execution" ? entryOf(afterHook, update["event_name"].toString()) : entryOf(afterUpdate, kind);
}

ClaudeSession sessionOf(const QJsonObject& entry, qint32 pid, const QString& home)
{
    ClaudeSession session;
    session.pid = pid;
    session.sessionID = entry["session_id"].toString();
    session.cwd = Json::string(entry["cwd"]);
    // Stands when no folder is found; the name, the time of the status and the transcript then
    // stay unset.
    session.status = ClaudeSession::Status::idle;
    session.entrypoint = Processes::tty(pid) ? "cli" : "grok-desktop";
    session.startedAt = Dates::parseISO(entry["opened_at"].toString());
    session.tool = "grok";
    if (const auto found = folder(session.sessionID, session.cwd, home)) {
        const QString updates = Paths::join(*found, "updates.jsonl");
        session.name = title(*found);
        session.status = status(updates);
        session.statusSince = Files::modified(updates);
        session.transcript = updates;
    }
    return session;
}

} // namespace

QString home()
{
    return environmentValue("GROK_HOME").value_or(Paths::join(Paths::home(), ".grok"));
}

QList<ClaudeSession> running(const QString& home, const SessionRecords::Liveness& isAlive)
{
    const QString list = Paths::join(home, "active_sessions.json");
    const auto entries = JsonLists::objects(JsonFiles::read(list));
    // A missing list is normal and passes silently; only one that is there but doesn't decode is
    // logged.
    if (!entries && Files::exists(list))
        qCDebug(sessionsLog) << "Grok sessions: skipped a list that doesn't read: active_sessions.json";
    QList<ClaudeSession> sessions;
    QSet<QString> seen;
    for (const QJsonObject& entry : entries.value_or(QList<QJsonObject>())) {
        const QString id = entry["session_id"].toString();
        if (id.isEmpty() || seen.contains(id))
            continue;
        // Marked before the process is checked, so the first entry with an id decides for it, even
        // when its process is gone.
        seen.insert(id);
        if (const auto pid = SessionRecords::pid(entry["pid"]); pid && isAlive(*pid))
            sessions.append(sessionOf(entry, *pid, home));
    }
    return SessionRecords::newestFirst(sessions);
}

std::optional<QString> folder(const QString& sessionID, const std::optional<QString>& cwd, const QString& home)
{
    // The id becomes part of a path, and either form would lead out of the project's folder.
    if (sessionID.contains(u'/') || sessionID == "..")
        return std::nullopt;
    const QString sessions = Paths::join(home, "sessions");
    const auto under = [&](const QString& project) { return Paths::join(sessions, project + u'/' + sessionID); };
    // A project's folder is named after its whole path.
    if (cwd && Files::exists(under(Url::encodedButLetters(*cwd))))
        return under(Url::encodedButLetters(*cwd));
    // Without a working directory, or with no folder under its name, the id is looked for in each
    // project and the first match is taken.
    for (const QString& project : Files::list(sessions)) {
        if (Files::exists(under(project)))
            return under(project);
    }
    return std::nullopt;
}

std::optional<QString> title(const QString& folder)
{
    const QJsonValue summary = JsonFiles::read(Paths::join(folder, "summary.json"));
    if (summary.isNull() && Files::exists(Paths::join(folder, "summary.json")))
        qCDebug(sessionsLog) << "Grok sessions: skipped a summary that doesn't read: summary.json";
    const QString generated = summary["generated_title"].toString();
    // The generated title goes first, the session's summary stands in when that is empty, and two
    // empty ones give nothing.
    return Strings::nonEmpty(generated.isEmpty() ? summary["session_summary"].toString() : generated);
}

Word<ClaudeSession::Status> status(const QString& updates)
{
    // A line test hands back text, so the status passes as its name.
    const auto named = [](const QJsonObject& line) -> std::optional<QString> {
        const auto after = statusAfter(line);
        return after ? std::optional(Json::nameOf(*after)) : std::nullopt;
    };
    const auto found = JsonFiles::lastLine(updates, named, statusReach);
    // A log with no telling line in reach, or none at all, counts as idle.
    const Status status = found ? Json::named<Status>(*found).value_or(Status::idle) : Status::idle;
    const auto modified = Files::modified(updates);
    // Only busy goes stale. With the log untouched for 31 minutes, past the limit of 30, a last
    // "tool_call" gives idle, while a permission request still gives waiting.
    return status == Status::busy && modified && SessionRecords::isStale(*modified) ? Status::idle : status;
}

std::optional<QString> lastReply(const ClaudeSession& session)
{
    // Looks under the default home, whichever one running() was given.
    const auto found = folder(session.sessionID, session.cwd, home());
    if (!found)
        return std::nullopt;
    return JsonFiles::lastLine(Paths::join(*found, "chat_history.jsonl"), [](const QJsonObject& line) {
        // Lines of other types, and replies whose content is empty or no string, give nothing and
        // are passed over.
        return line["type"] == "assistant" ? Strings::nonEmpty(line["content"].toString()) : std::nullopt;
    });
}

} // namespace lumvane::GrokSessions
