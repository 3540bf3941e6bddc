#include "base/Preferences.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>

#include <cerrno>

namespace lumvane {
namespace {

constexpr int ownerOnly = 0600;

// Settings are read where they are used, at once, and a save merges what the program changed into what the file holds
// at that very moment, so the main thread reads and writes the file itself: a few lines in the user's own folder.
constexpr const char* atOnce = "the preferences, which every setting reads at once";

// Gives the new name, or nothing when the file couldn't be moved.
std::optional<QString> setAside(const QString& path)
{
    QString name = path + ".damaged";
    for (int number = 2; Files::exists(name); ++number)
        name = path + ".damaged-" + QString::number(number);
    return QFile::rename(path, name) ? std::optional(name) : std::nullopt;
}

// What the file holds, where no file holds nothing; nothing when it can't be read or doesn't parse.
std::optional<QJsonObject> stored(const QString& path)
{
    if (!Files::exists(path))
        return QJsonObject();
    return Json::parseObject(Files::read(path).value_or(""));
}

// What a key holds once the program's change of it, from `base` to `mine`, is laid over what the file holds now.
// Objects are merged member by member; where both changed the same member, `mineWins` says whose change stands.
QJsonValue merged(const QJsonValue& base, const QJsonValue& mine, const QJsonValue& theirs, bool mineWins)
{
    if (mine == base || mine == theirs)
        return theirs;
    if (theirs == base)
        return mine;
    // A key that both added is merged as if it had held an empty object.
    const QJsonValue from = base.isUndefined() ? QJsonValue(QJsonObject()) : base;
    if (!from.isObject() || !mine.isObject() || !theirs.isObject())
        return mineWins ? mine : theirs;
    const QJsonObject before = from.toObject();
    const QJsonObject after = mine.toObject();
    QJsonObject result = theirs.toObject();
    for (const QStringList& keys : {before.keys(), after.keys()}) {
        for (const QString& key : keys)
            result.insert(key, merged(before.value(key), after.value(key), result.value(key), mineWins));
    }
    return result;
}

} // namespace

Preferences& Preferences::shared()
{
    CALLED_ON(main);
    static Preferences preferences;
    return preferences;
}

QString Preferences::path()
{
    return Paths::join(Paths::configHome(), "lumvane/preferences.json");
}

void Preferences::set(const QString& key, const QJsonValue& value)
{
    const QJsonValue wanted = value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    if (m_values.value(key) == wanted)
        return;
    if (!m_unsaved.contains(key))
        m_unsaved.insert(key, m_values.value(key));
    m_values.insert(key, wanted);
    saveOrRetry(true, {key});
}

void Preferences::saveOrRetry(bool tell, const QSet<QString>& newest)
{
    if (m_unsaved.isEmpty()) {
        m_retry.stop(); // what waited was overtaken by edits by hand
        return;
    }
    try {
        save(newest);
        m_retry.stop();
        return;
    } catch (const Failure& failure) {
        if (tell) {
            qWarning().noquote() << failure.message;
            if (onSaveFailure)
                onSaveFailure(failure.message);
        }
    }
    // A full disk or a read-only folder usually passes, so what the user changed is saved once it can be.
    if (!m_retry.active())
        m_retry.start(retryAfter, [this] { saveOrRetry(false); }, Poller::First::afterInterval);
}

void Preferences::reload()
{
    const WaitingAllowed preferences(atOnce);
    m_unsaved.clear();
    m_retry.stop(); // what is read now needs no retry of what was changed before
    watchFile();
    auto values = stored(path());
    if (!values) {
        try {
            setAsideDamaged();
        } catch (const Failure& failure) {
            qWarning().noquote() << failure.message; // saving tries again
        }
    }
    m_values = values.value_or(QJsonObject());
    for (const auto& update : m_updates)
        update();
}

void Preferences::setAsideDamaged()
{
    m_setAside = setAside(path());
    if (!m_setAside)
        throw Failure("Settings aren't saved, because " + Paths::abbreviatingHome(path()) + " can't be read.");
}

// The change just made is the newest; one that waited for a save may since have been overtaken by an edit by hand.
void Preferences::save(const QSet<QString>& newest)
{
    const WaitingAllowed preferences(atOnce);
    // Read now, as the user may have edited the file since it was last read. A file that is gone holds no edit: what
    // the program changed stands over it, as it does when the file is read again.
    const bool gone = !Files::exists(path());
    const auto values = stored(path());
    QSet<QString> winning = newest;
    if (gone) {
        for (auto unsaved = m_unsaved.cbegin(); unsaved != m_unsaved.cend(); ++unsaved)
            winning.insert(unsaved.key());
    }
    // A file that the user made read-only is theirs to unlock, and what the program changed waits until then; one that
    // doesn't parse is of no use to either, and is set aside as any other.
    if (!values)
        setAsideDamaged();
    else if (Files::exists(path()) && !Files::isWritable(path()))
        throw Failure("Couldn't write " + Paths::abbreviatingHome(path()) + ": " + qt_error_string(EACCES) + '.');
    const QJsonObject saved = values ? withUnsaved(*values, winning) : m_values;
    Files::write(path(), Json::pretty(saved), gone ? std::optional(ownerOnly) : std::nullopt);
    m_unsaved.clear();
    adopt(saved);
    if (!values && onSaveFailure)
        onSaveFailure("Your settings couldn't be read, so Lumvane saved its own in their place. The unreadable file is "
                      "kept as "
                      + Paths::abbreviatingHome(*takeSetAside()) + ".");
}

// The folder tells of a file replaced by a rename, the file itself of one written in place. A folder that isn't there
// yet is watched through the nearest one that is.
void Preferences::watchFile()
{
    if (!QCoreApplication::instance())
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(QCoreApplication::instance());
        const auto refreshSoon = [this] {
            if (std::exchange(m_refreshDue, true))
                return;
            QMetaObject::invokeMethod(m_watcher, [this] { refresh(); }, Qt::QueuedConnection);
        };
        QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watcher, refreshSoon);
        QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_watcher, refreshSoon);
    }
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    QString folder = Paths::parent(path());
    while (!Files::isFolder(folder) && Paths::parent(folder) != folder)
        folder = Paths::parent(folder);
    m_watcher->addPath(folder);
    if (Files::isFile(path()))
        m_watcher->addPath(path());
}

void Preferences::refresh()
{
    const WaitingAllowed preferences(atOnce);
    m_refreshDue = false;
    watchFile();
    // A file that doesn't parse may be half written by an editor: what the program holds stays until it parses, and a
    // save sets it aside.
    const auto values = stored(path());
    if (!values)
        return;
    // An editor may remove the file before it writes the new one, and what the program changed still waits for a save.
    if (const QStringList waiting = m_unsaved.keys(); values->isEmpty() && !Files::exists(path()))
        return adopt(withUnsaved(*values, QSet<QString>(waiting.begin(), waiting.end())));
    const QJsonObject now = withUnsaved(*values);
    // What waits for a save is now a change over what the file holds, unless the edit by hand took its place.
    for (auto unsaved = m_unsaved.begin(); unsaved != m_unsaved.end();) {
        const QJsonValue theirs = values->value(unsaved.key());
        if (now.value(unsaved.key()) == theirs) {
            unsaved = m_unsaved.erase(unsaved);
        } else {
            *unsaved = theirs;
            ++unsaved;
        }
    }
    adopt(now);
}

QJsonObject Preferences::withUnsaved(QJsonObject values, const QSet<QString>& newest) const
{
    for (auto unsaved = m_unsaved.begin(); unsaved != m_unsaved.end(); ++unsaved) {
        const QString& key = unsaved.key();
        values.insert(key, merged(*unsaved, m_values.value(key), values.value(key), newest.contains(key)));
    }
    return values;
}

void Preferences::adopt(QJsonObject values)
{
    if (values == m_values)
        return;
    m_values = std::move(values);
    for (const auto& update : m_updates)
        update();
}

} // namespace lumvane
