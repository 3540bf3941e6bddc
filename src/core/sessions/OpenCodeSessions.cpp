/*
 * Pairs running opencode processes with the sessions in opencode's database. running() gathers the
 * interactive processes through candidate(), which also works out each one's project folder.
 * sessionOf() then picks a session for each, by the id on the command line or else by folder and
 * time, and status() reads that session's last message. The database is opened once and shared by
 * these queries.
 */
#include "core/sessions/OpenCodeSessions.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/sessions/Database.h"
#include "core/sessions/SessionRecords.h"
#include "platform/Processes.h"

namespace lumvane::OpenCodeSessions {
namespace {

// Lets a session count that was last updated shortly before its process's recorded start.
constexpr qint64 startSlackMilliseconds = 2000;

// An interactive opencode process.
struct Candidate {
    Processes::Pid pid = 0;
    QStringList arguments;
    QString folder;
    QDateTime started;
};

std::optional<Candidate> candidate(Processes::Pid pid)
{
    // Compared with the first word after the program only. A bare "opencode" has an empty word
    // there, which isn't in the list, so it counts as interactive.
    static const QStringList notInteractive{
        "run",     "serve", "web",     "acp",       "mcp",   "debug",  "auth", "models",   "export",   "import",
        "session", "stats", "upgrade", "uninstall", "agent", "github", "pr",   "generate", "providers"};
    if (Processes::name(pid) != "opencode" || !Processes::tty(pid))
        return std::nullopt;
    const auto arguments = Processes::arguments(pid);
    const auto cwd = Processes::cwd(pid);
    const auto started = Processes::started(pid);
    if (!arguments || !cwd || !started || notInteractive.contains(arguments->value(1)))
        return std::nullopt;
    // The folder is resolved here, since sessionOf() compares it with the one stored in the
    // database.
    return Candidate{pid, *arguments, directory(*arguments, *cwd), *started};
}

std::optional<QString> namedSession(const QStringList& arguments)
{
    // Stops one short of the end, so a trailing "-s" without a value names nothing.
    for (qsizetype index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == "-s" || arguments[index] == "--session")
            return arguments[index + 1];
    }
    const auto joined = Lists::first(arguments, [](const QString& word) { return word.startsWith("--session="); });
    // Takes all that follows the first equals sign: "--session=a=b" names "a=b".
    return joined ? std::optional(joined->section(u'=', 1)) : std::nullopt;
}

std::optional<ClaudeSession> sessionOf(const Candidate& process, Database& database)
{
    // Stays empty unless a query yields a row, which tells running() to leave the process out.
    std::optional<ClaudeSession> session;
    const auto read = [&](const Database::Row& row) {
        session.emplace();
        session->pid = process.pid;
        session->sessionID = row.text(0);
        // A title with this opening is a placeholder, so the session is left unnamed.
        if (const auto title = row.textOrNull(1); title && !title->startsWith("New session - "))
            session->name = title;
        session->cwd = row.text(2);
        session->entrypoint = "cli";
        session->startedAt = process.started;
        session->statusSince = Dates::fromMilliseconds(double(row.integer(3)));
        session->tool = "opencode";
    };

    // Sessions that have a parent and archived ones never match, not even by id.
    const QByteArray select =
        "SELECT id, title, directory, time_updated FROM session WHERE parent_id IS NULL AND time_archived IS NULL";
    // A named id settles it, whatever the folder or time; if the database has no such session, no
    // other is tried.
    if (const auto id = namedSession(process.arguments)) {
        database.rows(select + " AND id = ?", {*id}, read);
        return session;
    }
    const bool continues = process.arguments.contains("-c") || process.arguments.contains("--continue");
    // A continued session may have been last updated long before this process began, so any time
    // will do. Otherwise it must have been updated since the start, less the slack: a process
    // started at 10,000 ms accepts updates from 8,000 ms on.
    const qint64 since = continues ? 0 : process.started.toMSecsSinceEpoch() - startSlackMilliseconds;
    database.rows(select + " AND directory = ? AND time_updated >= ? ORDER BY time_updated DESC LIMIT 1",
                  {process.folder, since}, read);
    return session;
}

} // namespace

QString database()
{
    // opencode takes the variable as it stands, a relative folder too.
    const auto data = environmentValue("XDG_DATA_HOME").value_or(Paths::join(Paths::home(), ".local/share"));
    return Paths::join(data, "opencode/opencode.db");
}

QList<ClaudeSession> running(const QString& file)
{
    // Most machines have no such database, which spares them the walk through every process.
    if (!Files::exists(file))
        return {};
    QList<Candidate> candidates;
    for (const auto pid : Processes::all()) {
        if (const auto process = candidate(pid))
            candidates.append(*process);
    }
    // Without candidates the database isn't even opened.
    auto database = candidates.isEmpty() ? std::nullopt : Database::open(file);
    if (!database)
        return {};

    QList<ClaudeSession> sessions;
    const auto newer = [](const Candidate& left, const Candidate& right) { return left.started > right.started; };
    // When two processes match the same session, the newer one comes first and keeps it; the older
    // one is dropped rather than given another session.
    for (const Candidate& process : Lists::sorted(candidates, newer)) {
        auto session = sessionOf(process, *database);
        if (!session || Lists::find(sessions, &ClaudeSession::sessionID, session->sessionID))
            continue;
        session->status = status(*database, session->sessionID);
        sessions.append(*session);
    }
    return sessions;
}

// Takes the first plain word that is an existing folder, and `cwd` when there is none.
QString directory(const QStringList& arguments, const QString& cwd)
{
    static const QStringList takingValue{"-m",      "--model", "-s",         "--session",  "--prompt",
                                         "--agent", "--port",  "--hostname", "--log-level"};
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& word = arguments[index];
        // Skips the option's value too, which might share its name with a folder. In "opencode
        // --agent build src" run in /p, "build" is passed over and /p/src is tried. `word` still
        // refers to the option, so the next test moves on.
        if (takingValue.contains(word))
            ++index;
        if (word.startsWith(u'-'))
            continue;
        if (const QString path = word.startsWith(u'/') ? word : Paths::join(cwd, word); Files::isFolder(path))
            return Paths::standardized(path);
    }
    return cwd;
}

ClaudeSession::Status status(Database& database, const QString& sessionID)
{
    // Stays empty for a session without messages, which then comes out idle.
    QJsonObject message;
    database.rows("SELECT data FROM message WHERE session_id = ? ORDER BY time_created DESC LIMIT 1", {sessionID},
                  [&](const Database::Row& row) { message = row.object(0); });
    const QJsonObject time = message.value("time").toObject();
    const auto created = Json::number(time["created"]);
    // A message that was begun but not completed counts as being written for 30 minutes, after
    // which it is taken for abandoned.
    const bool answering =
        created && !time.contains("completed") && !SessionRecords::isStale(Dates::fromMilliseconds(*created));
    // With the user's message last, the reply has yet to be recorded.
    return answering || message.value("role") == "user" ? ClaudeSession::Status::busy : ClaudeSession::Status::idle;
}

} // namespace lumvane::OpenCodeSessions
