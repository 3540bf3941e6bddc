#include "ui/sidebar/SessionList.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/ClaudeSessionRow.h"
#include "ui/sidebar/LocalAgentRow.h"
#include "ui/sidebar/PastSessionRow.h"
#include "ui/sidebar/SessionTree.h"

namespace lumvane {
namespace {

bool urgent(const AppModel& model, const ListedSession& row, const SessionTree& tree)
{
    if (const RuntimeTerminal* terminal = row.terminal())
        return model.selection() == Selection::terminal(terminal->address) || !tree.isQuiet(*terminal, model.runtime());
    const ClaudeSession* session = row.outside();
    return session
        && (model.selection() == Selection::claudeSession(session->sessionID)
            || session->activity() != ClaudeSession::Activity::idle);
}

} // namespace

SessionList::SessionList(AppModel& model, const Value<QList<ListedSession>>& sessions,
                         const Value<QList<RuntimeTerminal>>& terminals, qsizetype always, int inset)
{
    const Live<bool> every;
    const Live<Shown> list;
    watch(this, [=, &model] {
        const QList<ListedSession> all = sessions();
        list.set(shown(model, all, SessionTree(terminals()), *every ? all.size() : always));
    });
    const auto build = [&model, inset](Live<ListedSession> session) { return row(model, session, inset); };
    Column{
        make<KeyedList<ListedSession>>(list.of(&Shown::rows), &ListedSession::id, build).lazy(),
        toggle(list.of(&Shown::hidden), inset, [every] { every.set(!*every); }).visibleWhen([=] {
            return *every || list->hidden > 0;
        }),
    }
        .spacing(0)
        .attachTo(this);
}

SessionList::Shown SessionList::shown(const AppModel& model, const QList<ListedSession>& sessions,
                                      const SessionTree& tree, qsizetype always)
{
    Shown shown;
    for (qsizetype index = 0; index < sessions.size(); ++index) {
        const ListedSession& session = sessions[index];
        if (index >= always && !urgent(model, session, tree))
            ++shown.hidden;
        else if (session.terminal())
            shown.rows += tree.rows(*session.terminal());
        else
            shown.rows << session;
    }
    return shown;
}

Child SessionList::row(AppModel& model, const Value<ListedSession>& session, int inset)
{
    if (session().terminal())
        return make<LocalAgentRow>(
            model, [session] { return *session().terminal(); }, [session] { return session().depth; }, inset);
    if (session().outside())
        return make<ClaudeSessionRow>(model, [session] { return *session().outside(); }, inset);
    return make<PastSessionRow>(model, [session] { return *session().past(); }, false, inset);
}

Stack SessionList::toggle(const Value<qsizetype>& hidden, int inset, Action action)
{
    const auto title = [hidden] { return hidden() > 0 ? QString("Show %1 more").arg(hidden()) : "Show fewer"; };
    return Row{make<Button>(title, std::move(action)).link().tint(Theme::muted)}.padding(inset, 0, 0, 0).minHeight(24);
}

} // namespace lumvane
