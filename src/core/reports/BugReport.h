#pragma once

#include "base/Task.h"

#include <QMap>

// What crash reports and problem reports share: the record that the site takes, and the way there.
namespace lumvane::BugReport {

using Record = QMap<QString, QString>;

Record record(const QString& page, const QString& body, const QString& appVersion, const QString& device);

// The application's name with a version, its own unless given.
QString appVersion(const std::optional<QString>& version = {});

// Whether the site says that it took the report. Fails as the site's client does.
Task<bool> post(Record record);

} // namespace lumvane::BugReport
