/*
 * Keeps a record of the variables that this process overrides for itself, so that a child's
 * environment can be put together with the earlier values back in place. setForThisProcess() notes
 * the earlier value under a lock, and processEnvironment() undoes the overrides in a copy under
 * the same lock. findProgram() searches whichever environment it is given.
 */
#include "base/Environment.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Strings.h"

#include <QDir>
#include <QProcessEnvironment>

#include <mutex>

namespace lumvane {
namespace {

struct Overridden {
    std::mutex lock;
    QMap<QString, std::optional<QString>> before; // by name, the value before we set ours
};

Overridden& overridden()
{
    static Overridden shared;
    return shared;
}

} // namespace

Environment processEnvironment()
{
    const auto variables = QProcessEnvironment::systemEnvironment();
    Environment environment;
    for (const QString& name : variables.keys())
        environment.insert(name, variables.value(name));

    auto& ours = overridden();
    const std::scoped_lock locked(ours.lock);
    for (const auto& [name, value] : ours.before.asKeyValueRange()) {
        if (value)
            environment.insert(name, *value);
        else
            environment.remove(name);
    }
    return environment;
}

void setForThisProcess(const char* name, const QByteArray& value)
{
    auto& ours = overridden();
    const std::scoped_lock locked(ours.lock);
    // The first call alone records: with a variable at "a", setting "b" and then "c" must leave
    // "a" on record, not "b".
    if (!ours.before.contains(name))
        ours.before.insert(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qEnvironmentVariable(name)) : std::nullopt);
    qputenv(name, value);
}

std::optional<QString> environmentValue(const char* name)
{
    return Strings::nonEmpty(qEnvironmentVariable(name));
}

std::optional<QString> findProgram(const QString& name, const Environment& environment)
{
    // Empty entries, which a shell would take for the current folder, are skipped, and a missing
    // PATH gives no folders and so no program.
    for (const QString& folder : environment.value("PATH").split(u':', Qt::SkipEmptyParts)) {
        // A relative folder lies where this process runs, as it does for a shell.
        const QString path = Paths::join(folder, name);
        if (Files::isExecutable(path))
            return folder.startsWith(u'/') ? path : Paths::standardized(QDir::current().absoluteFilePath(path));
    }
    return std::nullopt;
}

} // namespace lumvane
