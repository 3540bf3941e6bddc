/*
 * Builds a report as a flat map of strings and posts it as JSON to the site, whose answer is
 * reduced to its ok flag.
 */
#include "core/reports/BugReport.h"

#include "base/BuildSettings.h"
#include "core/cloud/SupabaseClient.h"

namespace lumvane::BugReport {
namespace {

struct Sent {
    bool ok = false;

    LUMVANE_RECORD(Sent, ok)
};

} // namespace

Record record(const QString& page, const QString& body, const QString& appVersion, const QString& device)
{
    return {{"platform", "mac"}, {"page", page}, {"body", body}, {"app_version", appVersion}, {"device", device}};
}

QString appVersion(const std::optional<QString>& version)
{
    return "Lumvane for Mac " + version.value_or(BuildSettings::version);
}

// A failure of the client passes through to the caller; the queue of crash reports relies on that
// to keep a record for another try.
Task<bool> post(Record record)
{
    using cloud::SupabaseClient;
    const QJsonObject body = Json::encode(record).toObject();
    co_return (co_await SupabaseClient::shared().site<Sent>("api/bugs", body, SupabaseClient::Access::anyone)).ok;
}

} // namespace lumvane::BugReport
