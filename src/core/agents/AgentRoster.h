#pragma once

#include "core/agents/AgentPhase.h"
#include "core/agents/ScreenDetect.h"
#include "core/link/RuntimeEvent.h"
#include "core/link/RuntimeTerminal.h"

#include <QProperty>

#include <functional>

namespace lumvane {

// The runtime's terminals, and the rules that tell each agent's phase from its reports and its screen. It talks to
// nobody: RuntimeStore feeds it. Maps are keyed by address, and every getter can be watched.
class AgentRoster {
public:
    QMap<QString, RuntimeTerminal> terminals() const { return m_terminals; }
    std::optional<RuntimeTerminal> terminal(const QString& address) const;

    // Every terminal but the background ones: pinned first, then by phase, then newest first.
    QList<RuntimeTerminal> agents() const;

    QMap<QString, AgentPhase> phases() const { return m_phases; }
    AgentPhase phase(const RuntimeTerminal& terminal) const;
    int needsYouCount() const;

    // The numbered questions that the agents' screens show now.
    QMap<QString, ScreenDetect::Question> questions() const { return m_questions; }

    // Whether the background runner is live.
    bool takesSessions() const;

    // The live terminal that hosts the session, and the sessions that live terminals host: a terminal that has ended
    // hosts nothing, though it keeps its label.
    std::optional<RuntimeTerminal> host(const QString& sessionID) const;
    QSet<QString> hostedSessions() const;
    // The processes that lead the live terminals on this computer: all that runs in one is in its session.
    QList<qint64> leaders() const;
    // The same, each with the session that its terminal hosts, or empty.
    QHash<qint64, QString> hostsByLeader() const;

    // The pinned agents come first in every list of agents. A pin holds the agent's name, or its address when it has
    // none, and so outlasts the terminal: starting the agent again keeps it.
    QStringList pinned() const;
    bool isPinned(const RuntimeTerminal& terminal) const;
    void togglePin(const RuntimeTerminal& terminal);

    // The terminal that the user is looking at; a turn that ends there tells nobody, and it is `idle` again once the
    // user looks at it anew.
    std::optional<QString> watching() const { return m_watching; }
    void setWatching(std::optional<QString> address);

    // An agent came to need the user, finished a turn, or ended in the middle of one.
    std::function<void(const RuntimeTerminal&, const AgentPhase&)> onAttention;

    // The terminals whose agents wait for an answer to a permission request here, whatever their screens show.
    void setHeld(const QSet<QString>& addresses);

    // The answer to the agent's request here has been written: what its screen and its last report show of the request
    // is stale, and it works on until it reports again, or until its screen shows something else.
    void noteAnswered(const QString& address);

    void apply(const RuntimeEvent& event);

    // Labels under "lumvane." say what the application relies on: the session that a terminal hosts, the command it
    // was started with, its worktree. Any program in a terminal can rewrite a terminal's labels, so the roster shows
    // in their place only those that the application set itself. Kept by RuntimeTerminal::addressKey().
    using OwnLabels = QMap<QString, RuntimeTerminal::Labels>;
    OwnLabels ownLabels() const { return m_own; }
    void setOwnLabels(const OwnLabels& labels);
    void own(const RuntimeTerminal& terminal, const RuntimeTerminal::Labels& labels);

    // Takes `listed` as all the live terminals there are, and alerts nobody. Finished ones stay.
    void replace(const QList<RuntimeTerminal>& listed);

    // Takes in what a terminal's screen shows.
    void noteScreen(const QString& address, const std::optional<ScreenDetect::Detected>& detected,
                    const std::optional<ScreenDetect::Question>& question);

protected:
    enum class Alert { ifDue, never };

    // Leaves a known terminal as it is: its events are newer than any reply.
    void add(const RuntimeTerminal& terminal, Alert alert);
    void forget(const QString& address);
    void forgetQuestion(const QString& address);
    QString latestTitle(const RuntimeTerminal& terminal) const;

private:
    // Its phase, screen, question, title and unseen turn.
    void forgetObservations(const QString& address);
    void forgetAnswer(const QString& address);
    void store(const QString& address, const RuntimeTerminal& terminal, Alert alert);
    RuntimeTerminal withOwnLabels(RuntimeTerminal terminal) const;
    void recompute(const QString& address, Alert alert);
    AgentPhase rawPhase(const RuntimeTerminal& terminal) const;
    QList<RuntimeTerminal> sortedAgents() const;

    QProperty<QMap<QString, RuntimeTerminal>> m_terminals;
    QProperty<QMap<QString, AgentPhase>> m_phases;
    QProperty<QMap<QString, ScreenDetect::Question>> m_questions;
    QProperty<std::optional<QString>> m_watching;
    QMap<QString, ScreenDetect::Detected> m_detected;
    QMap<QString, QString> m_titles; // apart from the records: a spinner changes its title many times a second
    QSet<QString> m_unseen; // turns that ended while the user looked elsewhere
    QSet<QString> m_held;
    QSet<QString> m_answered; // answered here since the agent last reported, or since its screen was last read
    QSet<QString> m_staleScreens; // whose next screen with a prompt is the answered one, still drawn
    OwnLabels m_own;

    // agents() is read on every redraw, so its answer is kept along with what it was made from.
    mutable std::tuple<QMap<QString, RuntimeTerminal>, QMap<QString, AgentPhase>, QStringList> m_sortedFrom;
    mutable QList<RuntimeTerminal> m_sorted;
};

} // namespace lumvane
