#include "core/reports/CrashReports.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "core/cloud/APIError.h"
#include "core/reports/ReportsLog.h"
#include "core/update/Bundle.h"
#include "crash/CrashHandler.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace lumvane::CrashReports {
namespace {

using BugReport::Record;

constexpr qsizetype queueLimit = 5;
constexpr int daysOfFirstScan = 14;
constexpr int refusedStatus = 400;
// Nothing else deletes old crash files, so a crash loop would fill the folder and the list of names seen.
constexpr qsizetype reportsKept = 20;

struct CrashFile {
    QString name;
    QString path;
    QDateTime modified;
};

bool isWanted(const QString& name)
{
    const auto wroteIt = [&](const QString& process) { return name.startsWith(process + u'-'); };
    return name.endsWith(".ips") && std::ranges::any_of(processes().keys(), wroteIt);
}

// Oldest first. A file keeps its name when it is moved to "Retired", so the name alone tells a file already looked at,
// and one moved while the folders are listed is listed once.
QList<CrashFile> files(const QString& top)
{
    QList<CrashFile> found;
    QSet<QString> names;
    for (const QString& folder : {top, Paths::join(top, "Retired")}) {
        for (const QString& name : Lists::filtered(Files::list(folder), isWanted)) {
            const QString path = Paths::join(folder, name);
            if (const auto modified = Files::modified(path); modified && !names.contains(name)) {
                names.insert(name);
                found.append({name, path, *modified});
            }
        }
    }
    return Lists::sorted(found,
                         [](const CrashFile& one, const CrashFile& other) { return one.modified < other.modified; });
}

// The time in the name that the crash handler gives a report, `<program>-<time>-<pid>.ips`; nothing for any other
// name, so that only the program's own reports are ever removed.
std::optional<qint64> ownReportTime(const QString& name)
{
    static const QRegularExpression tail("^-([0-9]{1,18})-[0-9]{1,10}\\.ips$");
    for (const QString& process : processes().keys()) {
        if (!name.startsWith(process))
            continue;
        if (const auto match = tail.match(name.sliced(process.size())); match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return std::nullopt;
}

// Removes all but the newest of the program's own reports among those listed, which have all been queued or judged
// not to send; one that came after the listing stays for the next start. Gives the names still there.
QStringList keepNewest(const QList<CrashFile>& listed, const QString& top)
{
    struct Own {
        qint64 time;
        QDateTime modified;
        QString name;
    };
    QList<Own> own;
    QStringList kept;
    for (const CrashFile& file : listed) {
        if (const auto time = ownReportTime(file.name))
            own.append({*time, file.modified, file.name});
        else
            kept.append(file.name);
    }
    own = Lists::sorted(own, [](const Own& one, const Own& other) {
        return std::tie(one.time, one.modified) > std::tie(other.time, other.modified);
    });
    for (qsizetype index = 0; index < own.size(); ++index) {
        const QString& name = own[index].name;
        // A name listed once may be in both folders, and a copy left would be taken for a crash not yet seen.
        const auto removed = [&] {
            bool gone = true;
            for (const QString& folder : {top, Paths::join(top, "Retired")})
                gone = Files::remove(Paths::join(folder, name)) && gone;
            return gone;
        };
        if (index < reportsKept || !removed())
            kept.append(name);
    }
    kept.sort();
    return kept;
}

QList<Record> read(const QList<CrashFile>& files, const QString& top)
{
    QList<Record> records;
    for (const CrashFile& file : files) {
        // A file that was moved to "Retired" since it was listed, or back, is read where it is now.
        std::optional<QByteArray> bytes = Files::read(file.path);
        for (const QString& folder : {top, Paths::join(top, "Retired")}) {
            if (!bytes)
                bytes = Files::read(Paths::join(folder, file.name));
        }
        // Of a file that is not all UTF-8, a replacement character would be sent in place of what the crash wrote.
        if (const auto record = bytes && bytes->isValidUtf8() ? report(QString::fromUtf8(*bytes)) : std::nullopt)
            records.append(*record);
        else
            qCDebug(reportsLog) << "Crash reports: skipped a file that is no crash report:" << file.name;
    }
    return records;
}

// Before the names of the files looked at were kept, a scan time was: what was modified up to it had been looked at.
QDateTime firstBound(const QDateTime& now)
{
    auto& scannedUntil = settings().crashReportsScannedUntil;
    const auto stored = Dates::parseISO(scannedUntil());
    scannedUntil.reset();
    return stored.value_or(now.addDays(-daysOfFirstScan));
}

// The files not looked at before. What was looked at is noted before anything is read, the files found while the
// switch is off too, so that those crashes are never sent later.
QList<CrashFile> unseen(const QList<CrashFile>& found, const QDateTime& now)
{
    auto& seen = settings().crashReportsSeen;
    QList<CrashFile> fresh;
    if (seen.isStored()) {
        const QStringList names = seen();
        const QSet<QString> known(names.begin(), names.end());
        fresh = Lists::filtered(found, [&](const CrashFile& file) { return !known.contains(file.name); });
    } else {
        const QDateTime since = firstBound(now);
        fresh = Lists::filtered(found, [&](const CrashFile& file) { return file.modified > since; });
    }
    QStringList names = Lists::mapped(found, &CrashFile::name);
    names.sort();
    names.removeDuplicates();
    seen.setValue(names);
    return fresh;
}

// A record that the site refuses is done with too, or it would block the queue.
Task<bool> deliver(Record record)
{
    try {
        co_await BugReport::post(record);
        co_return true;
    } catch (const cloud::APIError& error) {
        co_return error.status == refusedStatus;
    } catch (const Failure&) {
        co_return false;
    }
}

Task<> flush()
{
    static bool flushing = false;
    if (std::exchange(flushing, true))
        co_return;
    const QScopeGuard done([] { flushing = false; });
    auto& queue = settings().pendingCrashReports;
    while (settings().sendCrashReports() && !queue().isEmpty()) {
        const Record first = queue().first();
        if (!co_await deliver(first))
            co_return;
        QList<Record> rest = queue();
        rest.removeOne(first);
        queue.setValue(rest);
    }
}

} // namespace

const QMap<QString, std::optional<QString>>& processes()
{
    static const QMap<QString, std::optional<QString>> table{{"Lumvane", Bundle::identifier},
                                                             {"lumvane-runtime", std::nullopt}};
    return table;
}

Task<> collect(Clock clock)
{
    const QDateTime now = clock();
    const QString folder = QString::fromStdString(crash::CrashHandler::folder());
    const QList<CrashFile> listed = co_await background([=] { return files(folder); });
    const QList<CrashFile> fresh = unseen(listed, now);

    auto& queue = settings().pendingCrashReports;
    const bool sending = settings().sendCrashReports();
    if (!sending) {
        queue.reset();
    } else if (const auto found = co_await background([=] { return read(fresh, folder); }); !found.isEmpty()) {
        const QList<Record> all = queue() + found;
        queue.setValue(all.last(std::min(all.size(), queueLimit)));
    }
    settings().crashReportsSeen.setValue(co_await background([=] { return keepNewest(listed, folder); }));
    if (sending)
        co_await flush();
}

} // namespace lumvane::CrashReports
