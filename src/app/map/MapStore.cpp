/*
 * Gives each working folder its room on the map, and passes the user's choice on to the terminal
 * that asked. findProjects() gathers the local folders of agents and sessions, looks up in the
 * background those not asked about before, and stores the results in m_found, from which project()
 * names rooms. answer() checks a question's id against the questions that wait now before it sends
 * anything.
 */
#include "app/map/MapStore.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectScan.h"
#include "core/link/TerminalLabels.h"

namespace lumvane {
namespace {

std::optional<qint64> optionNumber(const QString& text)
{
    // toLongLong() skips spaces around a number, so the pattern turns away " 3", while `fits`
    // turns away what overflows.
    static const Regex whole(R"(\A[+-]?[0-9]+\z)");
    bool fits = false;
    const qint64 number = text.toLongLong(&fits);
    return fits && whole.foundIn(text) ? std::optional(number) : std::nullopt;
}

} // namespace

MapStore::MapStore(RuntimeStore& runtime, LocalSessionStore& local)
    : m_runtime(runtime)
    , m_local(local)
{
}

std::optional<QString> MapStore::folder(const RuntimeTerminal& terminal)
{
    // A worktree "/src/app-fix" of a terminal named "fix" loses four characters, the name and its
    // dash, and gives "/src/app".
    if (const auto worktree = terminal.label(TerminalLabels::worktree);
        worktree && terminal.machine() && terminal.name && worktree->endsWith(u'-' + *terminal.name))
        return worktree->chopped(terminal.name->size() + 1);
    return terminal.foreground && terminal.foreground->cwd ? terminal.foreground->cwd : terminal.cwd;
}

Task<> MapStore::findProjects()
{
    QSet<QString> missing;
    for (const RuntimeTerminal& terminal : m_runtime.agents()) {
        if (!terminal.machine())
            missing << folder(terminal).value_or("");
    }
    for (const ClaudeSession& session : m_local.sessions())
        missing << session.cwd.value_or("");
    missing.subtract(m_asked).remove("");
    if (missing.isEmpty())
        co_return;

    // Marked before the wait, so that a call made meanwhile doesn't look up the same folders
    // again.
    m_asked.unite(missing);
    const auto projects = co_await m_scope(background([missing] {
        QHash<QString, QString> found;
        for (const QString& folder : missing)
            found[folder] = ProjectScan::projectPath(folder).value_or(folder);
        return found;
    }));
    modify(m_found, [&](auto& found) { found.insert(projects); });
}

MapScene::Project MapStore::project(const std::optional<QString>& folder, const std::optional<QString>& machine) const
{
    if (!Strings::nonEmpty(folder))
        return {"folder." + machine.value_or(""), machine.value_or("Other")};
    if (machine)
        return {"folder." + *machine + u':' + *folder, Paths::lastComponent(*folder) + " on " + *machine};
    const QString path = m_found.value().value(*folder, *folder);
    return {"folder." + path, path == Paths::home() ? "Home" : Paths::lastComponent(path)};
}

QString MapStore::questionID(const QString& address, const ScreenDetect::Question& question)
{
    return address + u'|' + QString::number(static_cast<qint64>(qHash(question, QHashSeed::globalSeed())));
}

Task<std::optional<QString>> MapStore::answer(QString id, std::optional<QString> option)
{
    const std::optional<qint64> number = optionNumber(option.value_or(""));
    // Only the part after the last bar is the hash: "a|b|42" gives the address "a|b".
    const QString address = id.section(u'|', 0, -2);
    const auto questions = m_runtime.questions();
    // The id is made anew from the question that waits now, so an answer to one that has since
    // changed is refused.
    if (!number || !questions.contains(address) || questionID(address, questions[address]) != id)
        co_return QString("That question is no longer waiting, so nothing was sent.");
    try {
        co_await m_runtime.answer(address, questions[address], *number);
        co_return std::nullopt;
    } catch (const std::exception& failure) {
        co_return describe(failure);
    }
}

} // namespace lumvane
