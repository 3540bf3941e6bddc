#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace lumvane {

using Environment = QMap<QString, QString>;

// This process's variables as the programs that it starts should see them: the user's, without what it set for
// itself alone.
Environment processEnvironment();

// Sets a variable for this process alone, such as a setting of a library: the programs that it starts keep the value
// that the variable had before, or go without it.
void setForThisProcess(const char* name, const QByteArray& value);

// One of them, when it is set and not empty.
std::optional<QString> environmentValue(const char* name);

// The first executable file of that name in the folders of the environment's PATH, as an absolute path.
std::optional<QString> findProgram(const QString& name, const Environment& environment);

} // namespace lumvane
