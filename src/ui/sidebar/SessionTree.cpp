/*
 * Arranges a flat list of terminals into roots and children by address. The constructor settles
 * each terminal's place once, and rows and isQuiet then look up children in the finished map.
 */
#include "ui/sidebar/SessionTree.h"

#include "core/agents/AgentRoster.h"

namespace lumvane {
namespace {

using Parents = QHash<QString, std::optional<QString>>;

// Climbs from parent to parent until it meets the address again, a terminal without a parent, or
// an address not in the map, which yields none. With A under B and B under A, the climb from A
// goes to B, then A: true. A terminal C under A only runs round that circle until the steps run
// out: false, so C stays a child.
bool isOwnAncestor(const QString& address, const Parents& parents)
{
    std::optional<QString> above = parents.value(address);
    // Bounded, because the way up may run into a circle of others.
    for (qsizetype steps = 0; above && *above != address && steps < parents.size(); ++steps)
        above = parents.value(*above);
    return above == address;
}

} // namespace

SessionTree::SessionTree(const QList<RuntimeTerminal>& all)
{
    // Filled before any terminal is placed, since a child may come before its parent in the list.
    Parents parents;
    for (const RuntimeTerminal& terminal : all)
        parents.insert(terminal.address, terminal.parent);
    for (const RuntimeTerminal& terminal : all) {
        if (terminal.parent && parents.contains(*terminal.parent) && !isOwnAncestor(terminal.address, parents))
            m_children[*terminal.parent] << terminal;
        else
            m_roots << terminal;
    }
}

QList<ListedSession> SessionTree::rows(const RuntimeTerminal& terminal, int depth) const
{
    // The recursion ends because members of a circle are roots and so never among the children.
    QList<ListedSession> rows{{terminal, depth}};
    for (const RuntimeTerminal& child : m_children.value(terminal.address))
        rows += this->rows(child, depth + 1);
    return rows;
}

bool SessionTree::isQuiet(const RuntimeTerminal& terminal, const AgentRoster& runtime) const
{
    const AgentPhase phase = runtime.phase(terminal);
    const QList<RuntimeTerminal> children = m_children.value(terminal.address);
    return (phase == AgentPhase::idle || phase == AgentPhase::ended)
        && std::ranges::none_of(children,
                                [&](const RuntimeTerminal& child) { return runtime.phase(child).needsYou(); });
}

} // namespace lumvane
