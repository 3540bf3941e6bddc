#pragma once

#include "ui/kit/Stack.h"
#include "ui/sidebar/ListedSession.h"

namespace lumvane {

struct SessionNeeds;
class SessionTree;

// The sessions of one tool: the first few and every later one that calls for attention, and a button for the rest.
// Its parts are public for the sidebar, which lays the lists of all projects out as one.
class SessionList : public View {
public:
    struct Shown {
        QList<ListedSession> rows; // each terminal followed by its descendants
        qsizetype hidden = 0;

        bool operator==(const Shown&) const = default;
    };

    // Children are looked for among `terminals`. `always` leading rows are shown whatever their state.
    SessionList(const SessionNeeds& needs, const Value<QList<ListedSession>>& sessions,
                const Value<QList<RuntimeTerminal>>& terminals, qsizetype always, int inset = 8);

    static Shown shown(const SessionNeeds& needs, const QList<ListedSession>& sessions, const SessionTree& tree,
                       qsizetype always);

    // `session` must keep its id.
    static Child row(const SessionNeeds& needs, const Value<ListedSession>& session, int inset);
    // "Show 5 more", or "Show fewer" while none is hidden.
    static Stack toggle(const Value<qsizetype>& hidden, int inset, Action action);
};

} // namespace lumvane
