/*
 * Connects Claude Code's session ids with the app's own by reading the app's JSON files, which lie
 * two folders below the given one. appSessionID() has to search through the files, while
 * sideChatParents() goes straight to those named after its ids. link() builds the URL that
 * continues a session in the app.
 */
#include "core/sessions/ClaudeApp.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonFiles.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Url.h"
#include "core/sessions/SessionsLog.h"

namespace lumvane::ClaudeApp {
namespace {

// The id becomes a file name in sideChatParents() and a query value in link(). This form has no
// slash or dot, so it can't lead to another folder.
bool isAppSessionID(const QString& id)
{
    static const Regex form("local_[A-Za-z0-9-]{1,64}");
    return form.matchesWhole(id);
}

QStringList entriesOf(const QStringList& folders)
{
    QStringList paths;
    for (const QString& folder : folders) {
        for (const QString& name : Files::list(folder))
            paths.append(Paths::join(folder, name));
    }
    return paths;
}

// The session files lie two levels down.
QStringList sessionFolders(const QString& folder)
{
    // The inner call lists the first level, the outer one the second. appSessionID() lists once
    // more to reach the files.
    return entriesOf(entriesOf({folder}));
}

} // namespace

QString sessionsDirectory()
{
    return Paths::join(Paths::configHome(), "Claude/claude-code-sessions");
}

std::optional<QString> appSessionID(const QString& claudeCodeID, const QString& folder)
{
    using DatedFile = std::pair<std::optional<QDateTime>, QString>;
    QList<DatedFile> files;
    for (const QString& path : entriesOf(sessionFolders(folder))) {
        if (Paths::lastComponent(path).startsWith("local_") && path.endsWith(".json"))
            files.append({Files::modified(path), path});
    }
    // A file without a date compares as older than any date and comes last.
    const auto newer = [](const DatedFile& left, const DatedFile& right) { return left.first > right.first; };
    for (const auto& [date, path] : Lists::sorted(files, newer)) {
        const QByteArray bytes = JsonFiles::bytes(path);
        // Searching the raw bytes spares parsing files that don't mention the id. The id may also
        // stand in another field, so the parsed record decides below.
        if (!bytes.contains(claudeCodeID.toUtf8()))
            continue;
        const auto record = Json::parseObject(bytes);
        if (!record) {
            qCDebug(sessionsLog) << "Claude app sessions: skipped a file that doesn't parse:"
                                 << Paths::lastComponent(path);
            continue;
        }
        if ((*record)["cliSessionId"] == claudeCodeID && (*record)["sessionId"].isString())
            return (*record)["sessionId"].toString();
    }
    return std::nullopt;
}

QHash<QString, QString> sideChatParents(const QSet<QString>& ids, const QString& folder)
{
    const QStringList folders = sessionFolders(folder);
    QHash<QString, QString> parents;
    for (const QString& id : Lists::filtered(ids, isAppSessionID)) {
        for (const QString& candidate : folders) {
            const QString path = Paths::join(candidate, id + ".json");
            const QJsonValue record = JsonFiles::read(path);
            // An id is looked for in every folder, so a file that is simply absent isn't worth a
            // log line.
            if (!record.isObject() && Files::exists(path))
                qCDebug(sessionsLog) << "Claude app side chats: skipped a file that doesn't parse:"
                                     << Paths::lastComponent(path);
            const QJsonValue origin = record["spawnedFrom"];
            // A record that isn't an object yields undefined values here, which read as false.
            if (!origin["btw"].toBool())
                continue;
            // When several folders hold a side chat of the same id, the last one decides: without
            // a parent in it, the earlier parent is removed.
            if (const auto parent = Json::string(origin["sessionId"]))
                parents.insert(id, *parent);
            else
                parents.remove(id);
        }
    }
    return parents;
}

std::optional<QUrl> link(const QString& appSessionID)
{
    if (!isAppSessionID(appSessionID))
        return std::nullopt;
    return Url::withQuery(QUrl("claude://code/continue"), {{"session", appSessionID}});
}

} // namespace lumvane::ClaudeApp
