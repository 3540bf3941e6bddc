#pragma once

#include <QHash>
#include <QString>

// The kinds of tool or assistant behind an agent or a machine session.
namespace lumvane::cloud::Runtimes {

const QHash<QString, QString>& names();
QString label(const QString& runtime);

} // namespace lumvane::cloud::Runtimes
