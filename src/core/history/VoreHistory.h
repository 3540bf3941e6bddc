#pragma once

#include "base/Environment.h"
#include "base/Json.h"
#include "base/RecordHash.h"
#include "base/Task.h"
#include "core/history/HistoryFiles.h"

// Vore Code's conversations. Their titles and folders come from `vore serve`, whose answer is kept in an index file.
// Nothing here fails; `home` is the user's home folder.
namespace lumvane::VoreHistory {

struct Entry {
    std::optional<QString> title = {};
    std::optional<QString> workspaceRoot = {};
    std::optional<QString> updatedAt = {};
    std::optional<QString> kind = {};
    std::optional<QString> client = {};
    LUMVANE_RECORD(Entry, title, workspaceRoot, updatedAt, kind, client)
    friend size_t qHash(const Entry& entry, size_t seed = 0) { return RecordHash::of(entry, seed); }
};

struct Index {
    std::optional<QString> voreHome = {}; // may begin with "~"
    std::optional<double> at = {}; // milliseconds since 1970
    QMap<QString, Entry> sessions = {};
    LUMVANE_RECORD(Index, voreHome, at, sessions)
};

struct Answer {
    QJsonObject initialized;
    QJsonObject result;
};

QString indexURL(const QString& home);
Index index(const QString& home);

// Vore's data folder, by the saved index when none is given.
QString home(const QString& home, const std::optional<Index>& index = {});

// The session files that changed less than `window` seconds ago, each with its session's id.
QList<HistoryFiles::Conversation> files(const QString& home, const Index& index, const QDateTime& now, qint64 window);

// Asks Vore anew unless the index is less than a minute old; only then is `environment` called.
// Blocks, so call it on a worker.
void refresh(const std::function<Environment()>& environment, const QString& home, const QDateTime& now,
             Duration timeout = 8s);

// One request to a `vore serve` of its own, which is ended afterwards. Blocks.
std::optional<Answer> ask(const QString& executable, const QString& method, const QJsonObject& params,
                          const Environment& environment, Duration timeout);

// Reads the result of "session/list".
QMap<QString, Entry> entries(const QJsonObject& result);

} // namespace lumvane::VoreHistory
