/*
 * Chooses which sessions of a list to show, and builds their rows and the button for the rest. The
 * choice is made in shown(), which creates no widgets, so a caller that lays out several lists can
 * use it too. In the view a watcher runs it over the sessions, the terminals and the `every` flag;
 * the button only flips that flag.
 */
#include "ui/sidebar/SessionList.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/ClaudeSessionRow.h"
#include "ui/sidebar/LocalAgentRow.h"
#include "ui/sidebar/PastSessionRow.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/SessionTree.h"

namespace lumvane {
namespace {

// The selected terminal or outside session counts as urgent even when quiet, so that it does not
// drop out of the list while it is selected. A past session has neither pointer and is never
// urgent.
bool urgent(const SessionNeeds& needs, const ListedSession& row, const SessionTree& tree)
{
    if (const RuntimeTerminal* terminal = row.terminal())
        return needs.navigation.selection() == Selection::terminal(terminal->address)
            || !tree.isQuiet(*terminal, needs.runtime);
    const ClaudeSession* session = row.outside();
    return session
        && (needs.navigation.selection() == Selection::claudeSession(session->sessionID)
            || session->activity() != ClaudeSession::Activity::idle);
}

} // namespace

SessionList::SessionList(const SessionNeeds& needs, const Value<QList<ListedSession>>& sessions,
                         const Value<QList<RuntimeTerminal>>& terminals, qsizetype always, int inset)
{
    const Live<bool> every;
    const Live<Shown> list;
    watch(this, [=] {
        const QList<ListedSession> all = sessions();
        // A limit as long as the list hides nothing, so showing every row needs no path of its
        // own.
        list.set(shown(needs, all, SessionTree(terminals()), *every ? all.size() : always));
    });
    const auto build = [needs, inset](Live<ListedSession> session) { return row(needs, session, inset); };
    Column{
        make<KeyedList<ListedSession>>(list.of(&Shown::rows), &ListedSession::id, build).lazy(),
        toggle(list.of(&Shown::hidden), inset, [every] { every.set(!*every); }).visibleWhen([=] {
            return *every || list->hidden > 0;
        }),
    }
        .spacing(0)
        .attachTo(this);
}

// Keeps the order of `sessions`. With a limit of 4 and 7 sessions of which only the sixth is
// urgent, the first four and the sixth are shown and `hidden` is 2. It counts entries of
// `sessions`, not the descendants that the tree adds, so there can be more rows than sessions.
SessionList::Shown SessionList::shown(const SessionNeeds& needs, const QList<ListedSession>& sessions,
                                      const SessionTree& tree, qsizetype always)
{
    Shown shown;
    for (qsizetype index = 0; index < sessions.size(); ++index) {
        const ListedSession& session = sessions[index];
        if (index >= always && !urgent(needs, session, tree))
            ++shown.hidden;
        else if (session.terminal())
            shown.rows += tree.rows(*session.terminal());
        else
            shown.rows << session;
    }
    return shown;
}

Child SessionList::row(const SessionNeeds& needs, const Value<ListedSession>& session, int inset)
{
    // The kind is settled here once, and the functions passed on then dereference that kind's
    // pointer on each read. A session must therefore not turn into another kind under the same id.
    if (session().terminal())
        return make<LocalAgentRow>(
            needs, [session] { return *session().terminal(); }, [session] { return session().depth; }, inset);
    if (session().outside())
        return make<ClaudeSessionRow>(needs, [session] { return *session().outside(); }, inset);
    return make<PastSessionRow>(needs, [session] { return *session().past(); }, false, inset);
}

// Keeps no state: the title turns only when the caller's action changes what `hidden` returns.
Stack SessionList::toggle(const Value<qsizetype>& hidden, int inset, Action action)
{
    const auto title = [hidden] { return hidden() > 0 ? QString("Show %1 more").arg(hidden()) : "Show fewer"; };
    return Row{make<Button>(title, std::move(action)).link().tint(Theme::muted)}
        .padding(inset, 0, 0, 0)
        .minHeight(Height::note);
}

} // namespace lumvane
