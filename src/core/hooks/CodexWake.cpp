/*
 * Runs one headless `codex exec … resume` as a child process and hands back the text that it left
 * in an output file. turn() looks up the program first, then the server's socket, because
 * arguments() needs the socket to build the command line. The answer comes from the file alone;
 * standard error serves only to explain a failure.
 */
#include "core/hooks/CodexWake.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/Uuid.h"
#include "platform/UnixSockets.h"

#include <QTemporaryDir>

namespace lumvane::CodexWake {
namespace {

Failure noAnswer(const QString& standardError)
{
    QStringList lines = standardError.split(u'\n');
    // Reversed so that the first match is the last complaint printed: of "error: a" followed by
    // "error: b", the second is reported.
    std::ranges::reverse(lines);
    const auto reason =
        Lists::first(lines, [](const QString& line) { return line.startsWith("Error") || line.contains("error"); });
    return Failure(reason ? "Codex didn't answer: " + *reason : "Codex didn't answer.");
}

} // namespace

Task<QString> turn(ClaudeSession session, QString prompt, Environment environment, Duration timeout, CancelToken token)
{
    const auto codex = co_await background([environment] { return findProgram("codex", environment); });
    if (!codex)
        throw Failure("Codex isn't installed on this computer.");
    // Deleted with its contents when this coroutine ends, so the answer has to be read before
    // then.
    const QTemporaryDir privateFolder;
    if (!privateFolder.isValid())
        throw Failure("Couldn't make a temporary folder for Codex's answer.");
    const QString output = privateFolder.filePath("lumvane-codex-" + Uuid::random().upper() + ".txt");

    // A CODEX_HOME that is set but empty counts as unset.
    const QString home =
        Strings::nonEmpty(environment.value("CODEX_HOME")).value_or(Paths::join(Paths::home(), ".codex"));
    const auto socket = co_await background([pid = session.pid, home] { return serverSocket(pid, home); });
    const auto run = co_await Subprocess::runAsync(*codex, arguments(session.sessionID, prompt, socket, output),
                                                   {session.cwd, environment, timeout}, token);
    const QString answer = co_await background([output] { return Files::readText(output).value_or("").trimmed(); });
    // A file that is missing or blank reads as an empty answer, so a run that exits with 0 but
    // wrote nothing fails as well.
    if (run.status != 0 || answer.isEmpty())
        throw noAnswer(run.stderr);
    co_return answer;
}

std::optional<QString> serverSocket(qint32 pid, const QString& codexHome)
{
    const auto held = Lists::first(UnixSockets::heldBy(pid), [](const QString& path) {
        return path.contains("codex-daemon") && Files::exists(path);
    });
    if (held)
        return held;
    // A Codex in a terminal only talks to the server, which listens where the home's control link points.
    const QString control = Paths::resolved(Paths::join(codexHome, "app-server-control/app-server-control.sock"));
    return Files::exists(control) ? std::optional(control) : std::nullopt;
}

QStringList arguments(const QString& sessionID, const QString& prompt, const std::optional<QString>& socket,
                      const QString& output)
{
    // Without a socket, the session "abc" and the prompt "-hi" give: exec -o <output>
    // --skip-git-repo-check resume -- abc -hi. The "--" keeps "-hi" from being read as an option.
    QStringList words{"exec"};
    if (socket)
        words << "--remote" << "unix://" + *socket;
    // Headless Codex refuses a folder that is no repository, although the session works there already.
    words << "-o" << output << "--skip-git-repo-check" << "resume";
    // The prompt begins with a sender's name, which another agent chose.
    if (sessionID.startsWith(u'-') || prompt.startsWith(u'-'))
        words << "--";
    return words << sessionID << prompt;
}

} // namespace lumvane::CodexWake
