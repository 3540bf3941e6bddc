/*
 * Keeps the project lists, the past sessions and the names that sessions go by. Project lists,
 * archived ids and names live in the settings, while the sessions and the looked-up folder roots
 * are held in memory. Scans run on a single worker and are awaited through the store's task scope.
 * Imported and rescanned sessions both pass through setSessions(), which puts them in order.
 * Rescans do nothing until the setting that importProjects() turns on is true. In titles, a name
 * the user gave wins over automatic ones.
 */
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/LoginEnvironment.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "base/Workers.h"
#include "core/history/ProjectScan.h"
#include "core/history/VoreHistory.h"
#include "core/link/TerminalLabels.h"

namespace lumvane {
namespace {

constexpr double rescanPauseSeconds = 60;

QStringList without(const QStringList& paths, const QStringList& unwanted)
{
    return Lists::filtered(paths, [&](const QString& path) { return !unwanted.contains(path); });
}

QList<PastSession> sessionsOf(const QList<FoundProject>& projects)
{
    QList<PastSession> sessions;
    for (const FoundProject& project : projects)
        sessions += project.sessions;
    return sessions;
}

// The history is read on a worker of its own: the past sessions never wait behind the slow jobs that others queue on
// the shared workers (process snapshots, folder sizes, child processes), which on a loaded machine can take minutes.
const Workers& historyReader()
{
    // Created on first use and shared by both scans below, so an import and a rescan queue behind
    // each other.
    static const Workers worker(1);
    return worker;
}

// The projects to import are looked for where the login shell's environment says: tools' folders may be set in the
// shell profile, which an application started from the desktop hasn't read.
Task<QList<FoundProject>> scanForImport(const QDateTime& now)
{
    return historyReader().run([now] {
        // Loaded once and handed to both steps, so that the refresh and the search go by the same
        // environment.
        const Environment login = LoginEnvironment::load();
        VoreHistory::refresh([&] { return login; }, Paths::home(), now);
        return ProjectScan::find(Paths::home(), now, login);
    });
}

// The known projects' sessions are rescanned often, so only Vore's refresh, when it is due, pays for a login shell.
Task<QList<FoundProject>> rescan(const QDateTime& now)
{
    return historyReader().run([now] {
        VoreHistory::refresh(&LoginEnvironment::load, Paths::home(), now);
        return ProjectScan::find(Paths::home(), now, processEnvironment());
    });
}

// An empty stored name counts as none, which lets the callers fall through to their next choice.
std::optional<QString> nameOf(const QString& key)
{
    return Strings::nonEmpty(settings().sessionNames().value(key));
}

} // namespace

QStringList ToolsStore::projects() const
{
    return settings().projects();
}

QStringList ToolsStore::archivedProjects() const
{
    return settings().archivedProjects();
}

Task<QList<FoundProject>> ToolsStore::findNewProjects()
{
    const QStringList paths = projects() + archivedProjects();
    const QSet<QString> known(paths.begin(), paths.end());
    const auto found = co_await m_scope(scanForImport(m_clock()));
    co_return Lists::filtered(found, [&](const FoundProject& each) { return !known.contains(each.path); });
}

// Found projects go to the front and leave the archive. With projects A, B, archived C and found
// C, D, the projects become C, D, A, B and the archive is empty.
void ToolsStore::importProjects(const QList<FoundProject>& found)
{
    if (found.isEmpty())
        return;
    const QStringList paths = Lists::mapped(found, &FoundProject::path);
    settings().readsHistory.setValue(true);
    settings().projects.setValue(paths + without(projects(), paths));
    settings().archivedProjects.setValue(without(archivedProjects(), paths));

    // The scan already carries the sessions, so no rescan is needed. Where an id is in both lists,
    // the imported entry replaces the held one, which keeps ids from appearing twice.
    const QList<PastSession> imported = sessionsOf(found);
    const QStringList ids = Lists::mapped(imported, &PastSession::id);
    setSessions(imported
                + Lists::filtered(sessions(), [&](const PastSession& past) { return !ids.contains(past.id); }));
}

void ToolsStore::addProject(const QString& path)
{
    // This comes before the early return, so a path that is both listed and archived still leaves
    // the archive.
    if (archivedProjects().contains(path))
        settings().archivedProjects.setValue(without(archivedProjects(), {path}));
    if (path.isEmpty() || projects().contains(path))
        return;
    settings().projects.setValue(QStringList{path} + projects());
    // The sessions held so far cover only projects that were listed at the last scan, so the new
    // one's have to be read.
    m_scope.launch(refreshSessions());
}

void ToolsStore::archiveProject(const QString& path)
{
    if (path.isEmpty())
        return;
    settings().projects.setValue(without(projects(), {path}));
    // A session may have run in a worktree, so its folder is mapped to its project before
    // comparing. Filtering keeps the order, so setSessions() isn't needed here.
    m_sessions = Lists::filtered(sessions(), [&](const PastSession& past) { return project(past.folder) != path; });
    settings().archivedProjects.setValue(QStringList{path} + without(archivedProjects(), {path}));
}

Task<> ToolsStore::locate(QSet<QString> folders)
{
    // A folder is looked up once. One that turned out to have no project is in the map too, with
    // an empty value, and isn't tried again.
    folders.removeIf([&](const QString& folder) { return m_roots.value().contains(folder); });
    if (folders.isEmpty())
        co_return;
    const auto found = co_await m_scope(background([folders] {
        QHash<QString, std::optional<QString>> roots;
        for (const QString& folder : folders)
            roots[folder] = ProjectScan::root(folder, Paths::home());
        return roots;
    }));
    modify(m_roots, [&](auto& roots) { roots.insert(found); });
}

std::optional<QString> ToolsStore::project(const QString& folder) const
{
    // The guess stands in only for folders missing from the map. A folder that was looked up
    // without finding a project gives nothing, not the guess.
    return m_roots.value().value(folder, ProjectScan::withoutWorktree(folder));
}

Task<> ToolsStore::refreshSessions()
{
    // A setting that was never made counts as no, so the history isn't read before an import has
    // turned this on.
    if (!settings().readsHistory().value_or(false) || projects().isEmpty())
        co_return;
    const auto found = co_await m_scope(rescan(m_clock()));
    // The projects as they are now: one may have been added or archived during the scan.
    const QStringList ours = projects();
    // Replaces the whole list, so sessions of projects that are no longer listed drop out here.
    setSessions(sessionsOf(Lists::filtered(found, [&](const FoundProject& each) { return ours.contains(each.path); })));
}

void ToolsStore::setSessions(QList<PastSession> sessions)
{
    m_sessions = Lists::sorted(std::move(sessions), [](const PastSession& left, const PastSession& right) {
        return left.lastUsed > right.lastUsed;
    });
}

void ToolsStore::sessionsChanged()
{
    const QDateTime now = m_clock();
    // A call within the pause is dropped, not put off. After a refresh at 12:00:00, a call at
    // 12:01:00 is still refused, as exactly 60 seconds counts as within, and one at 12:01:01 goes
    // through.
    if (m_readSessionsAt && Dates::secondsBetween(*m_readSessionsAt, now) <= rescanPauseSeconds)
        return;
    // Set before the refresh is launched, so that calls made while it still runs are held back as
    // well.
    m_readSessionsAt = now;
    m_scope.launch(refreshSessions());
}

QSet<QString> ToolsStore::archived() const
{
    const QStringList ids = settings().archivedSessions();
    return {ids.begin(), ids.end()};
}

void ToolsStore::archive(const PastSession& session)
{
    // Going through a set keeps an id archived twice from being stored twice. Sorting makes the
    // stored list independent of the set's arbitrary order.
    const QStringList ids = Lists::sorted((archived() << session.id).values(), Strings::plainlyBefore);
    settings().archivedSessions.setValue(ids);
}

QString ToolsStore::key(const RuntimeTerminal& terminal)
{
    // The key changes from the address to the conversation's id once that is known, so readers of
    // names also have to try the address.
    return terminal.conversationID().value_or(terminal.addressKey());
}

std::optional<QString> ToolsStore::pastTitle(const QString& sessionID) const
{
    const auto past = Lists::find(m_sessions.value(), &PastSession::id, sessionID);
    return past ? std::optional(past->title) : std::nullopt;
}

// Tries in turn the user's name, the terminal's own name if it isn't just the tool's, the past
// conversation's title, the task label and last the display name.
QString ToolsStore::title(const RuntimeTerminal& terminal) const
{
    // A name may have been given before the conversation was known.
    for (const QString& candidate : {key(terminal), terminal.addressKey()}) {
        if (const auto name = nameOf(candidate))
            return *name;
    }
    if (!terminal.isNamedAfterTool())
        return terminal.displayName();
    const auto conversation = terminal.conversationID();
    if (const auto past = conversation ? pastTitle(*conversation) : std::nullopt)
        return *past;
    return Strings::nonEmpty(terminal.label(TerminalLabels::task)).value_or(terminal.displayName());
}

QString ToolsStore::title(const ClaudeSession& session) const
{
    // Asked first, so a session and the terminal it runs in can't show different titles, even if a
    // name is stored under the session's id.
    if (const auto terminal = hostingTerminal(session))
        return title(*terminal);
    if (const auto name = nameOf(session.sessionID))
        return *name;
    return pastTitle(session.sessionID).value_or(session.displayName());
}

QString ToolsStore::title(const PastSession& session) const
{
    return nameOf(session.id).value_or(session.title);
}

QMap<QString, QString> ToolsStore::names() const
{
    return settings().sessionNames();
}

void ToolsStore::rename(const QString& key, const QString& name)
{
    // Blanks around a name are cut, so " Fix login " is stored as "Fix login". A name of blanks
    // alone removes the entry, and the automatic title shows again.
    modify(settings().sessionNames, [&](auto& names) {
        if (const QString trimmed = name.trimmed(); trimmed.isEmpty())
            names.remove(key);
        else
            names[key] = trimmed;
    });
}

void ToolsStore::keepName(const RuntimeTerminal& old, const RuntimeTerminal& started)
{
    // Under the new address, which lasts until the conversation, if it is another, is given a name of its own.
    auto name = nameOf(key(old));
    if (!name)
        name = nameOf(old.addressKey());
    // A name already stored under the new terminal's key stays. If both terminals share a
    // conversation, its name is found there and nothing is written.
    if (name && !nameOf(key(started)))
        rename(started.addressKey(), *name);
}

} // namespace lumvane
