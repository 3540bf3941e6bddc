#include "base/Environment.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Strings.h"

#include <QProcessEnvironment>

namespace lumvane {

Environment processEnvironment()
{
    const auto variables = QProcessEnvironment::systemEnvironment();
    Environment environment;
    for (const QString& name : variables.keys())
        environment.insert(name, variables.value(name));
    return environment;
}

std::optional<QString> environmentValue(const char* name)
{
    return Strings::nonEmpty(qEnvironmentVariable(name));
}

std::optional<QString> findProgram(const QString& name, const Environment& environment)
{
    for (const QString& folder : environment.value("PATH").split(u':')) {
        const QString path = Paths::join(folder, name);
        if (folder.startsWith(u'/') && Files::isExecutable(path))
            return path;
    }
    return std::nullopt;
}

} // namespace lumvane
