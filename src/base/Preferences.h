#pragma once

#include "base/Poller.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QFileSystemWatcher;

namespace lumvane {

// The preferences file: one JSON object, which the user may also edit by hand while the program runs. What the file
// holds is read again whenever it changes, and a save writes only what the program changed over what the file holds
// then, member by member inside objects, so nothing written by hand is lost. Where both changed the same thing, the
// later change stands: the program's at the save that follows it, the user's over a change still waiting to be saved.
// Keys that nobody declared are kept, a file that doesn't parse is set aside, never overwritten, and one that its mode
// makes read-only is left as it is. Main thread only; read and written through Setting.
class Preferences {
public:
    static Preferences& shared();
    static QString path();

    QJsonValue value(const QString& key) const { return m_values.value(key); }

    // A null value removes the key.
    void set(const QString& key, const QJsonValue& value);

    // Reads the file again, forgetting changes that weren't saved, and brings every setting up to date.
    void reload();
    void onReload(std::function<void()> update) { m_updates.push_back(std::move(update)); }

    // Told when a change couldn't be saved (it still holds, and saving is tried again every `retryAfter`), and when a
    // file that doesn't parse was set aside so that a change could be saved.
    std::function<void(const QString& message)> onSaveFailure;
    std::chrono::milliseconds retryAfter = std::chrono::seconds(5);

    // Where the last file that didn't parse was put, until somebody has taken it to tell the user.
    std::optional<QString> takeSetAside() { return std::exchange(m_setAside, std::nullopt); }

private:
    Preferences() { reload(); }
    void save(const QSet<QString>& newest);
    void saveOrRetry(bool tell, const QSet<QString>& newest = {});
    void setAsideDamaged();
    void watchFile();
    void refresh();
    QJsonObject withUnsaved(QJsonObject values, const QSet<QString>& newest = {}) const;
    void adopt(QJsonObject values);

    QJsonObject m_values;
    QHash<QString, QJsonValue> m_unsaved; // each key changed since the last save, with what it held before
    std::optional<QString> m_setAside;
    Poller m_retry;
    QPointer<QFileSystemWatcher> m_watcher;
    bool m_refreshDue = false;
    std::vector<std::function<void()>> m_updates;
};

} // namespace lumvane
