/*
 * Gathers the live sessions of five coding agents into one list. For the agents with a registry
 * folder, running() goes through the JSON files, gets a session for each from RecordFiles and
 * keeps those whose process still lives; codex() and antigravity() then add titles. all() joins
 * these with the Grok and OpenCode sessions, drops unusable ids and sorts. The overloads without a
 * RecordFiles make one for a single call. Only registerResumedCodex() writes a record.
 */
#include "core/sessions/ClaudeSessions.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonFiles.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/sessions/GrokSessions.h"
#include "core/sessions/OpenCodeSessions.h"
#include "core/sessions/SessionsLog.h"

#include <QCoreApplication>

namespace lumvane::ClaudeSessions {
namespace {

// Antigravity's app and editor outlive their conversations, so these are listed only for a while.
constexpr qint64 antigravityListedSeconds = 12 * 60 * 60;

// The variable, if it is set, replaces the whole folder: without CODEX_HOME the index is
// ~/.codex/session_index.jsonl.
QString agentFile(const char* variable, const QString& underHome, const QString& name)
{
    return Paths::join(environmentValue(variable).value_or(Paths::join(Paths::home(), underHome)), name);
}

std::optional<QDateTime> dateOf(const QJsonValue& milliseconds)
{
    const auto number = Json::number(milliseconds);
    return number ? std::optional(Dates::fromMilliseconds(*number)) : std::nullopt;
}

// Claude Code also registers while it only reads the plan's usage for us, or answers a side question.
bool isOurOwnRun(const ClaudeSession& session)
{
    constexpr int reach = 3; // itself, a launcher, and us
    // The entrypoint is compared first, so processes are only looked up for the few records that
    // could be ours. A run with a terminal, or with no tie to this process, stays listed.
    return session.entrypoint == "sdk-cli" && !Processes::tty(session.pid)
        && Processes::ancestors(session.pid, reach).contains(QCoreApplication::applicationPid());
}

// A text that is only shown, as much of it as any view shows.
std::optional<QString> shown(const QJsonValue& value)
{
    const auto text = Json::string(value);
    return text ? std::optional(Strings::truncated(*text, mostShown)) : std::nullopt;
}

QList<ClaudeSession> codex(const Titles& titles, RecordFiles& records)
{
    auto sessions = running(codexDirectory(), records);
    for (ClaudeSession& session : sessions) {
        // The title from the index only fills a gap: a name in the record wins. In antigravity()
        // it is the other way round.
        if (const QString title = titles.value(session.sessionID); !title.isEmpty() && !Strings::nonEmpty(session.name))
            session.name = title;
    }
    return sessions;
}

} // namespace

QString directory()
{
    return agentFile("CLAUDE_CONFIG_DIR", ".claude", "sessions");
}

QString codexDirectory()
{
    return LumvaneHome::path("codex-sessions");
}

void registerResumedCodex(const QString& sessionID, qint64 pid, const std::optional<QString>& cwd)
{
    static const Regex id("^[A-Za-z0-9-]+$");
    // The id becomes part of a file name, so one with a slash, for instance, registers nothing.
    if (!id.match(sessionID).hasMatch())
        return;
    const QString path = Paths::join(codexDirectory(), sessionID + ".json");
    const auto earlier = parse(Files::read(path).value_or(QByteArray()));
    // A living process isn't enough to keep the record: its number may have passed to another
    // process since, and then the record is stale and gets replaced.
    if (earlier && Processes::isAlive(earlier->pid) && !SessionRecords::pidWasReused(*earlier))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Resuming a session whose earlier process has ended keeps the old start, while the status
    // counts from now.
    const qint64 started = earlier && earlier->startedAt ? earlier->startedAt->toMSecsSinceEpoch() : now;
    QJsonObject record{{"pid", pid},      {"sessionId", sessionID}, {"status", "idle"},     {"kind", "interactive"},
                       {"tool", "codex"}, {"entrypoint", "cli"},    {"startedAt", started}, {"statusUpdatedAt", now}};
    if (cwd)
        record.insert("cwd", *cwd);
    Files::writeOwn(path, Json::compact(record));
}

QString antigravityDirectory()
{
    return LumvaneHome::path("antigravity-sessions");
}

QString codexIndexURL()
{
    return agentFile("CODEX_HOME", ".codex", "session_index.jsonl");
}

std::optional<ClaudeSession> parse(const QByteArray& bytes)
{
    const QJsonObject record = Json::parseObject(bytes).value_or(QJsonObject());
    const auto pid = SessionRecords::pid(record["pid"]);
    const QString id = record["sessionId"].toString();
    // A record without a kind counts as interactive. Bytes that don't parse, such as those of a
    // missing file in registerResumedCodex(), end here too, since they give no process id.
    if (!pid || id.isEmpty() || record["kind"].toString("interactive") != "interactive")
        return std::nullopt;
    const auto status = shown(record["status"]);
    // The folder, the transcript and the host's id are kept whole, because a shortened path or id
    // would name something else. A missing tool means Claude Code.
    return ClaudeSession{
        .pid = *pid,
        .sessionID = id,
        .name = shown(record["name"]),
        .cwd = Json::string(record["cwd"]),
        .status = status ? std::optional(Word<ClaudeSession::Status>(*status)) : std::nullopt,
        .entrypoint = shown(record["entrypoint"]),
        .startedAt = dateOf(record["startedAt"]),
        .statusSince = dateOf(record["statusUpdatedAt"]),
        .tool = record["tool"].toString("claude"),
        .transcript = Json::string(record["transcript"]),
        .hostID = Json::string(record["hostSessionId"]),
    };
}

QList<ClaudeSession> running(const QString& folder, const SessionRecords::Liveness& isAlive)
{
    RecordFiles records;
    return running(folder, records, isAlive);
}

QList<ClaudeSession> running(const QString& folder, RecordFiles& records, const SessionRecords::Liveness& isAlive)
{
    QList<ClaudeSession> sessions;
    for (const QString& name : Files::list(folder)) {
        if (!name.endsWith(".json"))
            continue;
        const auto session = records.session(Paths::join(folder, name));
        if (!session)
            qCDebug(sessionsLog) << "Sessions: skipped a record that is no interactive session's:" << name;
        // A record can outlast its process, and the system can give the number to another one, so
        // both are checked. The search for our own runs comes last and is made only for records
        // that passed.
        if (session && isAlive(session->pid) && !SessionRecords::pidWasReused(*session) && !isOurOwnRun(*session))
            sessions.append(*session);
    }
    return SessionRecords::newestFirst(sessions);
}

AntigravityTitles::Entries antigravityTitles(const QStringList& ids)
{
    return AntigravityTitles::of(ids, Paths::join(Paths::home(), ".gemini"));
}

QList<ClaudeSession> antigravity(const QString& folder, const TitleLookup& titles,
                                 const SessionRecords::Liveness& isAlive)
{
    RecordFiles records;
    return antigravity(folder, records, titles, isAlive);
}

QList<ClaudeSession> antigravity(const QString& folder, RecordFiles& records, const TitleLookup& titles,
                                 const SessionRecords::Liveness& isAlive)
{
    const QDateTime oldest = Dates::now().addSecs(-antigravityListedSeconds);
    auto sessions = Lists::filtered(running(folder, records, isAlive), [&](const ClaudeSession& session) {
        // Terminal sessions stay however old they are. The others need a change of status in the
        // last 12 hours: at 20:00, one from 07:00 is left out. A missing date compares as older
        // and is left out as well.
        return session.entrypoint == "cli" || session.statusSince > oldest;
    });
    // One lookup serves all the sessions, and it comes after the filter so that only the ids still
    // listed are searched for.
    const auto entries = titles(Lists::mapped(sessions, &ClaudeSession::sessionID));
    // An id that no summary knows gives a default entry: no child and no title, so the session
    // stays under its own name.
    sessions.removeIf([&](const ClaudeSession& session) { return entries.value(session.sessionID).isChild; });
    for (ClaudeSession& session : sessions) {
        if (const QString title = entries.value(session.sessionID).title; !title.isEmpty())
            session.name = title;
    }
    return sessions;
}

Titles codexTitles(const QString& index, qint64 lastBytes)
{
    // With 5000 bytes and a limit of 1000, reading starts at 4000; a file shorter than the limit
    // is read from 0. A missing file gives no titles.
    const qint64 start = std::max<qint64>(Files::size(index).value_or(0) - lastBytes, 0);
    return codexTitles(Files::read(index, start, lastBytes).value_or(QByteArray()));
}

Titles codexTitles(const QByteArray& lines)
{
    Titles titles;
    // Reading may have started in the middle of a line. Such a remnant doesn't parse as an object
    // and is skipped like any other line without a title.
    for (const QByteArray& line : lines.split('\n')) {
        const QJsonObject entry = Json::parseObject(line).value_or(QJsonObject());
        if (entry["id"].isString() && entry["thread_name"].isString())
            titles.insert(entry["id"].toString(), entry["thread_name"].toString());
        else if (!line.isEmpty())
            qCDebug(sessionsLog) << "Codex titles: skipped an index line without one";
    }
    return titles;
}

QList<ClaudeSession> all(const Titles& codexTitles)
{
    RecordFiles records;
    return all(codexTitles, records);
}

QList<ClaudeSession> all(const Titles& codexTitles, RecordFiles& records)
{
    CALLED_ON(worker);
    auto sessions = codex(codexTitles, records) + running(directory(), records)
        + antigravity(antigravityDirectory(), records) + GrokSessions::running(GrokSessions::home())
        + OpenCodeSessions::running(OpenCodeSessions::database());
    // This has to come after the three registries are read through `records`, so that none of
    // their files counts as the rest.
    records.forgetTheRest();
    // A session is resumed with its id as an argument of its tool, which must not take it for an option.
    sessions.removeIf([](const ClaudeSession& session) {
        // The check stands here, after the lists are joined, so that it covers the ids from each
        // source, the databases included.
        const bool refused = session.sessionID.startsWith(u'-');
        if (refused)
            qCDebug(sessionsLog) << "Sessions: refused an id that reads as an option";
        return refused;
    });
    // The registries were each sorted by themselves, so the joined list needs sorting again.
    return SessionRecords::newestFirst(sessions);
}

} // namespace lumvane::ClaudeSessions
