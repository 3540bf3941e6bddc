/*
 * Keeps a saved index of Vore Code's sessions and finds their files. refresh() leaves a fresh
 * index alone; otherwise it starts a server of its own through ask(), exchanges JSON lines with
 * it, and replaces the index with what entries() makes of the answer. Readers load that file with
 * index() and pass it to files(), so they never wait for the server. Failures along the way lead
 * to an empty result or leave the old index in place.
 */
#include "core/history/VoreHistory.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/JsonFiles.h"
#include "base/JsonLists.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/history/HistoryLog.h"
#include "core/setup/CodingAgent.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace lumvane::VoreHistory {
namespace {

constexpr double freshMilliseconds = 60'000;
constexpr int mostSessions = 200;
// Counts down to the session's folder; the conversation file lies one level further.
constexpr int sessionDepth = 4;
constexpr int initializeID = 1;
constexpr int requestID = 2;

QByteArray line(QJsonObject message)
{
    // The server's messages are read line by line, and those sent are framed the same way, so each
    // ends with a newline.
    message.insert("jsonrpc", "2.0");
    return Json::compact(message) + '\n';
}

std::optional<Answer> readAnswer(QProcess& server, const QDeadlineTimer& deadline)
{
    QJsonObject initialized;
    do {
        // Lines that have already arrived are handled before waiting again, since waiting reports
        // just new data. Messages with other ids are passed over.
        while (server.canReadLine()) {
            const auto parsed = Json::parseObject(server.readLine());
            if (!parsed)
                qCDebug(historyLog) << "Vore's server: skipped a line that doesn't parse";
            const QJsonObject message = parsed.value_or(QJsonObject());
            const auto id = Json::number(message["id"]);
            const QJsonValue result = message["result"];
            // An answer without a result object, such as an error, ends the wait at once instead
            // of running into the deadline.
            if (id == requestID)
                return result.isObject() ? std::optional(Answer{initialized, result.toObject()}) : std::nullopt;
            if (id == initializeID && result.isObject())
                initialized = result.toObject();
        }
    } while (!deadline.hasExpired() && server.waitForReadyRead(int(deadline.remainingTime())));
    return std::nullopt;
}

std::optional<QString> firstText(const QJsonObject& object, const QStringList& keys)
{
    for (const QString& key : keys) {
        // A blank text counts as missing, so the next key gets its turn. The text itself is
        // returned untrimmed.
        if (const QString text = object[key].toString(); !Lines::trimmedOfSpacesAndTabs(text).isEmpty())
            return text;
    }
    return std::nullopt;
}

} // namespace

QString indexURL(const QString& home)
{
    return Paths::join(home, ".lumvane/vore-sessions.json");
}

Index index(const QString& home)
{
    const auto index = Json::tryDecode<Index>(JsonFiles::read(indexURL(home)));
    if (!index && Files::exists(indexURL(home)))
        qCDebug(historyLog) << "Vore history: skipped an index that doesn't read: vore-sessions.json";
    // An index that doesn't read has no time, so refresh() takes it as stale and builds a new one.
    return index.value_or(Index());
}

QString home(const QString& home, const std::optional<Index>& index)
{
    // Passing an index saves reading the file again and keeps the folder consistent with the
    // sessions the caller already holds.
    const auto folder = index ? index->voreHome : VoreHistory::index(home).voreHome;
    return HistoryFiles::expanding(folder.value_or("~/.local/share/vore"), home);
}

QList<HistoryFiles::Conversation> files(const QString& home, const Index& index, const QDateTime& now, qint64 window)
{
    const auto folders = HistoryFiles::entries(Paths::join(VoreHistory::home(home, index), "sessions"), sessionDepth);
    const auto fileIn = [](const QString& folder) { return Paths::join(folder, "session.jsonl"); };
    auto found = HistoryFiles::conversations(Lists::mapped(folders, fileIn), now, window);
    // All these files are called session.jsonl, so the id from the file's name would be "session"
    // for each. For ".../abc/session.jsonl" the folder gives "abc".
    for (auto& file : found)
        file.id = Paths::lastComponent(Paths::parent(file.url));
    return found;
}

void refresh(const std::function<Environment()>& environment, const QString& home, const QDateTime& now,
             Duration timeout)
{
    CALLED_ON(worker);
    const Index old = index(home);
    const auto at = double(now.toMSecsSinceEpoch());
    // An index that is 59,999 ms old is kept; at 60,000 ms Vore is asked again.
    if (old.at && at - *old.at < freshMilliseconds)
        return;

    const Environment variables = environment();
    const auto program = CodingAgent::withID("vore")->find(variables);
    const QJsonObject params{{"limit", mostSessions},
                             {"updatedAfter", Dates::iso(now.addSecs(-HistoryFiles::countingWindow))}};
    const auto answer = program ? ask(*program, "session/list", params, variables, timeout) : std::nullopt;
    // The old index stays as it was, time included, so the next call asks again.
    if (!answer)
        return;

    const auto folder = Json::string(answer->initialized["voreHome"]);
    // A server that doesn't name its folder leaves the known one in place. The sessions are
    // replaced, not merged, so those missing from the answer drop out.
    const Index fresh{folder ? folder : old.voreHome, at, entries(answer->result)};
    try {
        // Slashes are written escaped; a "/" can only stand inside a text.
        Files::write(indexURL(home), Json::compact(Json::encode(fresh)).replace('/', "\\/"));
    } catch (const Failure&) {
        // The index stays stale, so the next call tries again.
    }
}

std::optional<Answer> ask(const QString& executable, const QString& method, const QJsonObject& params,
                          const Environment& environment, Duration timeout)
{
    CALLED_ON(worker);
    // Declared before the process, so it is destroyed after it and the server's working folder
    // outlasts the server.
    const QTemporaryDir privateFolder; // agents read configuration from where they are run
    if (!privateFolder.isValid())
        return std::nullopt;
    QProcess server;
    Subprocess::prepare(server, executable, {"serve"}, {.cwd = privateFolder.path(), .environment = environment});
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start();
    // Waits without a limit; the timeout starts with the reading of the answer.
    if (!server.waitForStarted(-1))
        return std::nullopt;

    const QJsonObject client{{"clientInfo", QJsonObject{{"name", "lumvane"}, {"version", "1"}}}};
    // All three messages are written without waiting for replies. The middle one is a
    // notification: it carries no id and gets no answer.
    server.write(line({{"id", initializeID}, {"method", "initialize"}, {"params", client}}));
    server.write(line({{"method", "initialized"}}));
    server.write(line({{"id", requestID}, {"method", method}, {"params", params}}));
    const auto answer = readAnswer(server, QDeadlineTimer(timeout));

    // Reached with or without an answer, so a server that ran out of time is ended too. Closing
    // its input first tells it that no more requests will come.
    server.closeWriteChannel();
    Subprocess::stopAndWait(server);
    return answer;
}

QMap<QString, Entry> entries(const QJsonObject& result)
{
    QMap<QString, Entry> sessions;
    for (const QJsonObject& item : JsonLists::objects(result["sessions"]).value_or(QList<QJsonObject>())) {
        const auto id = firstText(item, {"sessionId"});
        if (!id)
            continue;
        // For an id that occurs twice, the later item replaces the earlier one. Each field takes
        // the first of its keys that holds more than blanks, so a name wins over a title and a
        // title over the first prompt.
        sessions[*id] = {
            .title = firstText(item, {"name", "title", "firstUserPrompt"}),
            .workspaceRoot = firstText(item, {"workspaceRoot"}),
            .updatedAt = firstText(item, {"lastActivityAt", "updatedAt"}),
            .kind = firstText(item, {"kind"}),
            .client = firstText(item["createdByClient"].toObject(), {"name"}),
        };
    }
    return sessions;
}

} // namespace lumvane::VoreHistory
