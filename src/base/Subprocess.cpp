/*
 * Starts outside programs, collects what they print, and ends them together with whatever they
 * started. The blocking and the coroutine path both go through prepare(), whose setsid() makes the
 * child's process id double as a group id that the stopping code can signal. Each path ends in
 * collect(), or throws startFailure() when the program never ran. Stopping takes two steps
 * everywhere: SIGTERM first, then SIGKILL to the group after the grace period.
 */
#include "base/Subprocess.h"

#include "base/Deferred.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace lumvane::Subprocess {
namespace {

constexpr Duration grace = 2s;

// The child leads its group only from its setsid() on, so a very young one is signalled by itself.
bool signalGroup(pid_t leader, int signal)
{
    // A negative id addresses a whole group. Without the guard, an id of 0, which QProcess gives
    // when nothing runs, would signal our own group.
    return leader > 0 && ::kill(-leader, signal) == 0;
}

pid_t askToEnd(QProcess& process)
{
    // Read before any signal goes out: once the process has ended its id reads as 0, while others
    // in its group may live on.
    const auto leader = pid_t(process.processId());
    if (!signalGroup(leader, SIGTERM))
        process.terminate();
    return leader;
}

bool folderIsMissing(const QString& folder)
{
    return !folder.isEmpty() && !Files::isFolder(folder);
}

Failure startFailure(const QProcess& process, bool folderMissing)
{
    const QString reason = folderMissing
        ? "the folder " + Paths::abbreviatingHome(process.workingDirectory()) + " doesn't exist"
        : process.errorString().section(": ", -1);
    return Failure("Couldn't start " + Paths::abbreviatingHome(process.program()) + ": " + reason + ".");
}

QProcessEnvironment qtEnvironment(const Environment& variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables.asKeyValueRange())
        environment.insert(name, value);
    return environment;
}

Output collect(QProcess& process, bool timedOut)
{
    const auto text = [](const QByteArray& bytes) { return QString::fromUtf8(QByteArrayView(bytes)); };
    const bool signalled = process.exitStatus() == QProcess::CrashExit;
    // SIGTERM (15) is reported even if SIGKILL was needed in the end. A program that catches
    // SIGTERM and exits by itself keeps its own exit code, time-out or not.
    return {timedOut && signalled ? SIGTERM : process.exitCode(), text(process.readAllStandardOutput()),
            text(process.readAllStandardError())};
}

} // namespace

void prepare(QProcess& process, const QString& executable, const QStringList& arguments, const Options& options)
{
    // QProcess searches PATH for a name without a slash, so "tool" becomes "./tool".
    process.setProgram(executable.contains(u'/') ? executable : "./" + executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(options.cwd.value_or(QString()));
    process.setProcessEnvironment(qtEnvironment(options.environment.value_or(processEnvironment())));
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed. An
    // ignored SIGPIPE would outlast exec, hence the reset.
    process.setChildProcessModifier([] {
        ::setsid(); // or an interactive shell seizes the terminal that we were started from
        ::signal(SIGPIPE, SIG_DFL);
    });
}

void stop(QProcess& process)
{
    CALLED_ON(main);
    // The timer holds the id and not the process, which may be deleted before the grace is over.
    if (const pid_t leader = askToEnd(process); leader > 0)
        QTimer::singleShot(grace, QCoreApplication::instance(), [leader] { signalGroup(leader, SIGKILL); });
}

void stopAndWait(QProcess& process)
{
    CALLED_ON(worker);
    const QDeadlineTimer deadline(grace);
    const pid_t leader = askToEnd(process);
    process.waitForFinished(int(grace.count()));
    // Signal 0 delivers nothing and only tells whether the group still has members. The deadline
    // began before the wait above, so both share the same 2 s.
    while (!deadline.hasExpired() && signalGroup(leader, 0))
        QThread::msleep(20);
    signalGroup(leader, SIGKILL);
    process.waitForFinished(int(grace.count()));
}

Output run(const QString& executable, const QStringList& arguments, const Options& options)
{
    CALLED_ON(worker);
    QProcess process;
    prepare(process, executable, arguments, options);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        throw startFailure(process, folderIsMissing(process.workingDirectory()));
    if (process.waitForFinished(int(options.timeout.count())))
        return collect(process, false);
    stopAndWait(process);
    return collect(process, true);
}

Task<Output> runAsync(QString executable, QStringList arguments, Options options, CancelToken token)
{
    CALLED_ON(main);
    token.throwIfCancelled();
    const std::unique_ptr<QProcess, QScopedPointerDeleteLater> process(new QProcess);
    prepare(*process, executable, arguments, options);
    process->setStandardInputFile(QProcess::nullDevice());

    const Deferred<> ended;
    bool failedToStart = false;
    QObject::connect(process.get(), &QProcess::finished, [ended] { ended.resolve(); });
    // A program that fails to start emits no `finished`, so without this the coroutine would never
    // resume. After a crash `finished` still comes, so other errors are left to it.
    QObject::connect(process.get(), &QProcess::errorOccurred, [ended, &failedToStart](auto error) {
        if (error != QProcess::FailedToStart)
            return;
        failedToStart = true;
        ended.resolve();
    });

    QTimer limit;
    limit.setSingleShot(true);
    limit.callOnTimeout([&] { stop(*process); });
    limit.start(options.timeout);
    process->start();
    token.onCancel(&limit, [&] { stop(*process); });

    co_await ended.wait();
    if (failedToStart) {
        // Keeps the time-out from calling stop() during the wait below.
        limit.stop();
        const bool folderMissing =
            co_await background([folder = process->workingDirectory()] { return folderIsMissing(folder); });
        throw startFailure(*process, folderMissing);
    }
    // Cancelling only asks the program to end, so Cancelled is thrown here, after it has.
    token.throwIfCancelled();
    // The single-shot timer is inactive here only if it fired, which means the time-out passed.
    co_return collect(*process, !limit.isActive());
}

} // namespace lumvane::Subprocess
