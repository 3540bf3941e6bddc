#pragma once

#include "ui/sidebar/ListedSession.h"

#include <QHash>

namespace lumvane {

class AgentRoster;

// Terminals arranged under those that started them. One whose parent is not among them is a root, and so is every
// member of a circle of parents.
class SessionTree {
public:
    explicit SessionTree(const QList<RuntimeTerminal>& all);

    QList<RuntimeTerminal> roots() const { return m_roots; }

    // The terminal's row, then those of its descendants, depth first.
    QList<ListedSession> rows(const RuntimeTerminal& terminal, int depth = 0) const;

    // Whether it is idle or ended, and none of its own children needs the user.
    bool isQuiet(const RuntimeTerminal& terminal, const AgentRoster& runtime) const;

private:
    QList<RuntimeTerminal> m_roots;
    QHash<QString, QList<RuntimeTerminal>> m_children;
};

} // namespace lumvane
