#pragma once

#include "base/Dates.h"
#include "core/reports/BugReport.h"

// Sends the site what `crash` wrote for the application and the runtime. The user sees none of it. Of the files, only
// the programs' own reports beyond the newest few are ever removed, once they have been looked at.
namespace lumvane::CrashReports {

// The processes whose crashes are wanted, each with the identifier that its report must carry, if any.
const QMap<QString, std::optional<QString>>& processes();

// Queues the newest crashes since the last call, then sends the queue as far as the site takes it. Never fails.
Task<> collect(Clock clock = Dates::now);

// A crash file's text as the site takes it; nothing when it is unreadable or not wanted.
std::optional<BugReport::Record> report(const QString& ips);

} // namespace lumvane::CrashReports
