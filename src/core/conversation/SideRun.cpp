#include "core/conversation/SideRun.h"

#include "base/Deferred.h"
#include "base/Files.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/setup/CodingAgent.h"

#include <QProcess>

namespace lumvane {
namespace {

constexpr auto instruction =
    "This is a side chat: a copy of the conversation so far, where the person asks about it while the original "
    "session keeps working. Answer the question below and stop. Don't continue the earlier work, and don't change "
    "anything. You can read files if the conversation doesn't hold the answer.\n\n";

struct Question {
    QString text;
    SideChat chat;
    std::optional<QString> cwd;
    Environment environment;

    // Every tool but Codex is run as Claude Code.
    QString toolName() const { return chat.tool == "codex" ? "Codex" : "Claude Code"; }
    QString prompt() const { return (chat.thread ? "" : instruction) + text; }
};

struct Command {
    QString executable;
    Subprocess::Options options;
};

// Looks at the disk.
Command commandFor(const Question& question)
{
    const auto agent = CodingAgent::withID(question.chat.tool);
    const auto executable = agent ? agent->find(question.environment) : std::nullopt;
    if (!executable)
        throw Failure(question.toolName() + " isn't installed on this computer.");
    // The id comes from a file, and the tool would take this one for an option.
    if (question.chat.thread.value_or(question.chat.session).startsWith(u'-'))
        throw Failure("This session's id can't be used for a side chat.");
    const bool signedIn = SideChat::signedInToClaude(question.environment);
    return {*executable,
            {.cwd = question.cwd && Files::exists(*question.cwd) ? question.cwd : std::nullopt,
             .environment = SideChat::environment(question.environment, signedIn)}};
}

// Resumes when there is a whole line to read, and says false when none will come.
Task<bool> nextLine(QProcess* process)
{
    while (!process->canReadLine() && process->state() != QProcess::NotRunning) {
        const Deferred<> woken;
        const QObject context;
        const auto wake = [woken] { woken.resolve(); };
        QObject::connect(process, &QProcess::readyReadStandardOutput, &context, wake, Qt::QueuedConnection);
        QObject::connect(process, &QProcess::stateChanged, &context, wake, Qt::QueuedConnection);
        co_await woken.wait();
    }
    co_return process->canReadLine();
}

// A line can hold a whole file that the tool has read, so they are parsed on a worker.
Task<SideAnswer> readLines(QProcess* process, SideAnswer answer)
{
    QByteArrayList lines;
    while (process->canReadLine())
        lines.append(process->readLine());
    return background([lines, answer]() mutable {
        for (const QByteArray& line : std::as_const(lines))
            answer.read(line);
        return answer;
    });
}

// Codex logs the troubles of its MCP servers, which are not why it failed.
QString reasonIn(const QByteArray& errorOutput)
{
    QStringList lines = QString::fromUtf8(errorOutput).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.contains("rmcp::"); });
    return lines.isEmpty() ? QString(".") : QString(": " + lines.last());
}

Task<SideAnswer> answerTo(Question question, SideRun::Update update, CancelToken stop)
{
    const Command command = co_await background([question] { return commandFor(question); });
    stop.throwIfCancelled();

    const std::unique_ptr<QProcess, QScopedPointerDeleteLater> process(new QProcess);
    Subprocess::prepare(*process, command.executable, question.chat.arguments(), command.options);
    process->start();
    if (process->state() != QProcess::NotRunning) {
        process->write(question.prompt().toUtf8());
        process->closeWriteChannel();
    }
    stop.onCancel(process.get(), [child = process.get()] { Subprocess::stop(*child); });

    SideAnswer answer;
    while (co_await nextLine(process.get())) {
        if (const SideAnswer longer = co_await readLines(process.get(), answer); longer != answer)
            update(answer = longer);
    }

    if (process->error() == QProcess::FailedToStart)
        throw Failure(process->errorString());
    if (!stop.cancelled() && !answer.failure && !(answer.finished && !answer.text.isEmpty()))
        answer.failure = question.toolName() + " didn't answer" + reasonIn(process->readAllStandardError());
    co_return answer;
}

} // namespace

Task<SideAnswer> SideRun::ask(const QString& question, const SideChat& chat, const std::optional<QString>& cwd,
                              const Environment& environment, Update update) const
{
    CALLED_ON(main);
    return answerTo({question, chat, cwd, environment}, std::move(update), m_stop);
}

} // namespace lumvane
