#include "core/reports/CrashReports.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "core/cloud/APIError.h"
#include "core/reports/ReportsLog.h"
#include "core/update/Bundle.h"
#include "crash/CrashHandler.h"

#include <QScopeGuard>

namespace lumvane::CrashReports {
namespace {

using BugReport::Record;

constexpr qsizetype queueLimit = 5;
constexpr int daysOfFirstScan = 14;
constexpr int refusedStatus = 400;

struct CrashFile {
    QString path;
    QDateTime modified;
};

bool isWanted(const QString& name)
{
    const auto wroteIt = [&](const QString& process) { return name.startsWith(process + u'-'); };
    return name.endsWith(".ips") && std::ranges::any_of(processes().keys(), wroteIt);
}

// Oldest first. What is written after `until` is for the next scan.
QList<CrashFile> files(const QString& top, const QDateTime& since, const QDateTime& until)
{
    QList<CrashFile> found;
    for (const QString& folder : {top, Paths::join(top, "Retired")}) {
        for (const QString& name : Lists::filtered(Files::list(folder), isWanted)) {
            const QString path = Paths::join(folder, name);
            if (const auto modified = Files::modified(path); modified && *modified > since && *modified <= until)
                found.append({path, *modified});
        }
    }
    return Lists::sorted(found,
                         [](const CrashFile& one, const CrashFile& other) { return one.modified < other.modified; });
}

QList<Record> scan(const QString& folder, const QDateTime& since, const QDateTime& until)
{
    QList<Record> records;
    for (const CrashFile& file : files(folder, since, until)) {
        // Of a file that is not all UTF-8, a replacement character would be sent in place of what the crash wrote.
        const std::optional<QByteArray> bytes = Files::read(file.path);
        if (const auto record = bytes && bytes->isValidUtf8() ? report(QString::fromUtf8(*bytes)) : std::nullopt)
            records.append(*record);
        else
            qCDebug(reportsLog) << "Crash reports: skipped a file that is no crash report:"
                                << Paths::lastComponent(file.path);
    }
    return records;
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
    // To the millisecond, or a crash in the second before a start would be sent twice.
    const QDateTime now = clock();
    auto& scannedUntil = settings().crashReportsScannedUntil;
    const QDateTime since = Dates::parseISO(scannedUntil()).value_or(now.addDays(-daysOfFirstScan));
    scannedUntil.setValue(Dates::isoWithMilliseconds(now));

    auto& queue = settings().pendingCrashReports;
    if (!settings().sendCrashReports()) {
        queue.reset();
        co_return;
    }
    const QString folder = QString::fromStdString(crash::CrashHandler::folder());
    if (const auto found = co_await background([&] { return scan(folder, since, now); }); !found.isEmpty()) {
        const QList<Record> all = queue() + found;
        queue.setValue(all.last(std::min(all.size(), queueLimit)));
    }
    co_await flush();
}

} // namespace lumvane::CrashReports
