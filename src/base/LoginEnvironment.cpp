/*
 * Builds an environment from this process's variables, overlaid with those that a login shell
 * reports, so a shell that fails costs only the overlay. `load` then drops a few names and
 * completes PATH last, since both steps must see what the shell brought.
 */
#include "base/LoginEnvironment.h"

#include "base/Account.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"

namespace lumvane::LoginEnvironment {
namespace {

// The NUL-separated variables that the shell prints between two markers, among whatever its start-up files say.
QString listedByShell()
{
    const QString marker = "__LUMVANE_ENV__";
    const QString command = QString("printf '%1'; /usr/bin/env -0; printf '%1'").arg(marker);
    try {
        const QString output = Subprocess::run(shell(), {"-l", "-i", "-c", command}, {.timeout = 8s}).stdout;
        const qsizetype start = output.indexOf(marker) + marker.size();
        // Without a marker, `start` is -1 + 15 = 14 and `end` is -1; with a single one, `end` lies
        // 15 before `start`. Both count as no list.
        const qsizetype end = output.lastIndexOf(marker);
        return end < start ? QString() : output.sliced(start, end - start);
    } catch (const Failure&) {
        return {};
    }
}

QString completedPath(const Environment& environment)
{
    QString path = environment.value("PATH", "/usr/bin:/bin:/usr/sbin:/sbin");
    const QStringList present = environment.value("PATH").split(u':');
    // Appended, so that folders already in PATH are searched first.
    for (const QString& folder : QStringList{Paths::home() + "/.local/bin", "/opt/homebrew/bin", "/usr/local/bin"}) {
        if (!present.contains(folder))
            path += u':' + folder;
    }
    return path;
}

} // namespace

QString shell()
{
    for (const QString& candidate : {qEnvironmentVariable("SHELL"), Account::current().shell}) {
        if (Files::isExecutable(candidate))
            return candidate;
    }
    return "/bin/sh";
}

Environment load()
{
    CALLED_ON(worker);
    Environment environment = processEnvironment();
    for (const QString& variable : listedByShell().split(QChar::Null, Qt::SkipEmptyParts)) {
        // Split at the first "=", as a value may hold more of them.
        if (const qsizetype equals = variable.indexOf(u'='); equals >= 0)
            environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    for (const char* name : {"QX_TERMINAL_ID", "QX_TERMINAL_SOCKET", "QX_SOCKET", "LUMVANE_PARENT"})
        environment.remove(name);
    environment.insert("PATH", completedPath(environment));
    return environment;
}

} // namespace lumvane::LoginEnvironment
