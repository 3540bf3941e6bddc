/*
 * Keeps the past readings of each tool's limits and stores them as one JSON file. add() takes in
 * only readings later than the last, which keeps a list in order of time, and drops those that
 * have grown too old. load() and save() have to use the same style, or dates would be read back
 * wrongly.
 */
#include "core/usage/UsageHistory.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/JsonFiles.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "core/usage/UsageLog.h"

namespace lumvane {
namespace {

constexpr Json::Style style{.dates = Json::Style::Dates::secondsSince2001};
constexpr double repeatSeconds = 30 * 60;
constexpr double keptSeconds = 5 * UsageLimit::week;

QString keyOf(const QString& tool, const UsageLimit& limit)
{
    // The name is part of the key, so a limit that is renamed starts a new list.
    return tool + u'/' + limit.name;
}

bool isNews(const UsageLimit& limit, const UsageReading& last)
{
    const double since = Dates::secondsBetween(last.at, limit.at);
    // An unchanged reading is kept only now and then: after 20 percent at 10:00, the same at 10:10
    // is skipped and at 10:30 added.
    return since > 0 && (limit.percent != last.percent || limit.resets != last.resets || since >= repeatSeconds);
}

} // namespace

QString UsageHistory::file()
{
    return LumvaneHome::path("plan-usage.json");
}

UsageHistory UsageHistory::load(const QString& path)
{
    const auto history = Json::tryDecode<UsageHistory>(JsonFiles::read(path), style);
    if (!history && Files::exists(path))
        qCDebug(usageLog) << "Usage history: started anew from a file that doesn't read:" << Paths::lastComponent(path);
    return history.value_or(UsageHistory());
}

void UsageHistory::save(const QString& path) const
{
    try {
        Files::write(path, Json::compact(Json::encode(*this, style)).replace('/', "\\/"));
    } catch (const Failure& failure) {
        qWarning().noquote() << describe(failure);
    }
}

QList<UsageReading> UsageHistory::of(const QString& tool, const UsageLimit& limit) const
{
    return readings.value(keyOf(tool, limit));
}

void UsageHistory::add(const QList<UsageLimit>& limits, const QString& tool)
{
    for (const UsageLimit& limit : limits) {
        QList<UsageReading>& list = readings[keyOf(tool, limit)];
        if (!list.isEmpty() && !isNews(limit, list.last()))
            continue;
        list.append({limit.percent, limit.at, limit.resets});
        // Age is measured from the new reading, not the clock, so the one just added always stays.
        list.removeIf([&](const UsageReading& old) { return Dates::secondsBetween(old.at, limit.at) >= keptSeconds; });
    }
}

} // namespace lumvane
