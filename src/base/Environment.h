#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace lumvane {

using Environment = QMap<QString, QString>;

// This process's own variables.
Environment processEnvironment();

// One of them, when it is set and not empty.
std::optional<QString> environmentValue(const char* name);

// The first executable file of that name in the absolute folders of the environment's PATH.
std::optional<QString> findProgram(const QString& name, const Environment& environment);

} // namespace lumvane
