/*
 * Keeps what is known of each terminal by address and derives the agents' phases from it. Events,
 * full lists, screen readings and the user's answers first change the stored facts and then call
 * recompute(). That asks rawPhase() what the facts say now, adds the memory of finished turns that
 * nobody has seen, publishes the result and may call onAttention. Facts must therefore be in place
 * before recompute() runs, and must be dropped when another terminal takes over an address.
 */
#include "core/agents/AgentRoster.h"

#include "base/Settings.h"
#include "base/Watch.h"
#include "core/link/RuntimeJSON.h"
#include "core/link/TerminalLabels.h"

namespace lumvane {
namespace {

template <typename T>
std::optional<T> entry(const QMap<QString, T>& map, const QString& address)
{
    const auto found = map.find(address);
    return found == map.end() ? std::nullopt : std::optional(*found);
}

// An empty value removes the entry. `type_identity_t` lets the map alone decide T, so that callers
// can pass a plain value or std::nullopt.
template <typename T>
void setEntry(QMap<QString, T>& map, const QString& address, const std::type_identity_t<std::optional<T>>& value)
{
    if (value)
        map.insert(address, *value);
    else
        map.remove(address);
}

template <typename T>
void setEntry(QProperty<QMap<QString, T>>& published, const QString& address,
              const std::type_identity_t<std::optional<T>>& value)
{
    // Compares first, so that writing the same value again doesn't touch the property and wake
    // what depends on it.
    if (entry(published.value(), address) != value)
        modify(published, [&](QMap<QString, T>& map) { setEntry(map, address, value); });
}

// The terminal as it is after an event that tells of some of its fields.
RuntimeTerminal updated(RuntimeTerminal terminal, RuntimeEvent::Type type, const QJsonObject& data)
{
    using Type = RuntimeEvent::Type;
    // Fields are replaced, not merged: a status or labels that can't be decoded clear the old
    // ones.
    switch (type) {
    case Type::finished:
        terminal.state = RuntimeTerminal::State::finished;
        terminal.exitCode = Json::integer(data["exit_code"]);
        terminal.reason = Json::tryDecode<Word<RuntimeTerminal::Ending>>(data["reason"]);
        terminal.finishedMs = Json::number(data["finished_ms"]);
        break;
    case Type::status:
        terminal.status = RuntimeJSON::tryDecode<AgentStatus>(data["status"]);
        break;
    case Type::turn:
        terminal.turn = Json::integer(data["turn"]);
        break;
    case Type::labels:
        terminal.labels = RuntimeJSON::tryDecode<RuntimeTerminal::Labels>(data["labels"]);
        break;
    case Type::foreground:
        terminal.foreground = RuntimeJSON::tryDecode<RuntimeTerminal::Foreground>(data);
        break;
    case Type::keep:
        terminal.keep = Json::boolean(data["keep"]);
        break;
    // apply() deals with these four itself, so they change nothing here.
    case Type::created:
    case Type::restarted:
    case Type::removed:
    case Type::title:
        break;
    }
    return terminal;
}

// Addresses are used again; their times of creation tell two terminals at one address apart.
bool isSameTerminal(const std::optional<RuntimeTerminal>& known, const RuntimeTerminal& other)
{
    return known && known->addressKey() == other.addressKey();
}

AgentPhase phaseOf(const ScreenDetect::Detected& screen)
{
    switch (screen.state) {
    case ScreenDetect::Detected::blocked:
        // A prompt whose kind wasn't recognized counts as a request for permission.
        return {AgentPhase::needs, screen.kind.value_or(AgentPhase::permission)};
    case ScreenDetect::Detected::working:
        return AgentPhase::working;
    case ScreenDetect::Detected::idle:
        break;
    }
    return AgentPhase::idle;
}

// A word that we don't know leaves the agent idle.
AgentPhase phaseOf(const AgentStatus& status)
{
    using State = AgentStatus::State;
    switch (status.state.known().value_or(State::idle)) {
    case State::blocked:
        return {AgentPhase::needs, status.kind ? Word<AgentPhase::Need>(*status.kind) : AgentPhase::permission};
    case State::error:
        // An error is something that the user has to look at, so it ranks with the needs rather
        // than with the ended agents.
        return {AgentPhase::needs, AgentPhase::error};
    case State::working:
        return AgentPhase::working;
    case State::done:
        return AgentPhase::done;
    case State::idle:
        break;
    }
    return AgentPhase::idle;
}

} // namespace

std::optional<RuntimeTerminal> AgentRoster::terminal(const QString& address) const
{
    return entry(m_terminals.value(), address);
}

QList<RuntimeTerminal> AgentRoster::agents() const
{
    // Read on every call, even when the cached list is returned, so that a binding that uses
    // agents() depends on all that the order is made from.
    const std::tuple sources(terminals(), phases(), pinned());
    // exchange() stores the new sources and returns the old, so the list is sorted once for each
    // change however often it is asked for.
    if (std::exchange(m_sortedFrom, sources) != sources)
        untracked([this] { m_sorted = sortedAgents(); });
    return m_sorted;
}

AgentPhase AgentRoster::phase(const RuntimeTerminal& terminal) const
{
    // Covers a terminal whose phase hasn't been computed yet.
    return m_phases.value().value(terminal.address, terminal.live() ? AgentPhase::idle : AgentPhase::ended);
}

int AgentRoster::needsYouCount() const
{
    return int(std::ranges::count_if(agents(), [this](const auto& agent) { return phase(agent).needsYou(); }));
}

bool AgentRoster::takesSessions() const
{
    // Searches all terminals, as agents() leaves out the background ones.
    return std::ranges::any_of(m_terminals.value(), [](const RuntimeTerminal& terminal) {
        return terminal.live() && terminal.label(TerminalLabels::role) == "up";
    });
}

std::optional<RuntimeTerminal> AgentRoster::host(const QString& sessionID) const
{
    // Should two live agents carry the same session, the first in list order wins: a pinned one,
    // then the one with the more pressing phase.
    for (const RuntimeTerminal& agent : agents()) {
        if (agent.live() && agent.label(TerminalLabels::session) == sessionID)
            return agent;
    }
    return std::nullopt;
}

QSet<QString> AgentRoster::hostedSessions() const
{
    QSet<QString> ids;
    for (const RuntimeTerminal& agent : agents()) {
        if (const auto id = agent.label(TerminalLabels::session); id && agent.live())
            ids.insert(*id);
    }
    return ids;
}

QList<qint64> AgentRoster::leaders() const
{
    return hostsByLeader().keys();
}

// Process ids mean something on this computer only, so terminals on other machines are skipped. A
// terminal without a session still gets an entry, so that leaders() includes it.
QHash<qint64, QString> AgentRoster::hostsByLeader() const
{
    QHash<qint64, QString> hosts;
    for (const RuntimeTerminal& terminal : m_terminals.value()) {
        if (terminal.live() && !terminal.machine() && terminal.pid)
            hosts.insert(*terminal.pid, terminal.label(TerminalLabels::session).value_or(""));
    }
    return hosts;
}

QStringList AgentRoster::pinned() const
{
    return settings().pinnedAgents();
}

bool AgentRoster::isPinned(const RuntimeTerminal& terminal) const
{
    // Pins go by display name, not address: they outlast the terminal, and agents that share a
    // name are pinned together.
    return pinned().contains(terminal.displayName());
}

void AgentRoster::togglePin(const RuntimeTerminal& terminal)
{
    modify(settings().pinnedAgents, [&](QStringList& pinned) {
        // removeAll() returns how many it removed; none means that the name wasn't pinned, so it
        // is added.
        if (!pinned.removeAll(terminal.displayName()))
            pinned << terminal.displayName();
        pinned.sort();
    });
}

void AgentRoster::setWatching(std::optional<QString> address)
{
    m_watching = address;
    // Looking at a finished turn ends its `done`: without the mark, recompute() arrives at idle,
    // unless the agent itself reports done.
    if (address && m_unseen.remove(*address))
        recompute(*address, Alert::ifDue);
}

void AgentRoster::setHeld(const QSet<QString>& addresses)
{
    // Those held before or now, but not both: going from {a, b} to {b, c} gives {a, c}, and b is
    // left alone.
    const QSet<QString> changed = (addresses - m_held) + (m_held - addresses);
    // A newly held request is a new question, so an earlier answer must not count for it.
    for (const QString& address : addresses - m_held)
        forgetAnswer(address);
    // Must be set before the loop below, as rawPhase() reads it.
    m_held = addresses;
    for (const QString& address : changed)
        recompute(address, Alert::ifDue);
}

void AgentRoster::noteAnswered(const QString& address)
{
    if (const auto known = terminal(address); !known || !known->live())
        return;
    // Makes rawPhase() show work while the agent's last report still says blocked. The agent's
    // next status event clears it, or the next screen if the agent reports no status.
    m_answered.insert(address);
    // Lets noteScreen() pass over one reading that may still show the answered prompt.
    m_staleScreens.insert(address);
    // Only a blocked reading is dropped; one that showed work or rest still holds.
    if (const auto screen = entry(m_detected, address); screen && screen->state == ScreenDetect::Detected::blocked)
        m_detected.remove(address);
    forgetQuestion(address);
    recompute(address, Alert::ifDue);
}

void AgentRoster::apply(const RuntimeEvent& event)
{
    using Type = RuntimeEvent::Type;
    const std::optional<Type> type = event.type.known();
    // Events without a terminal, and types that aren't known, are ignored.
    if (!event.terminal || !type)
        return;
    const QString& address = *event.terminal;
    const QJsonObject data = event.data.toObject();

    switch (*type) {
    case Type::created:
    case Type::restarted:
        if (const auto created = RuntimeJSON::tryDecode<RuntimeTerminal>(data)) {
            // The same terminal announced again keeps its observations. Another one at the address
            // starts without them, so its first phase isn't taken for the end of its predecessor's
            // turn.
            if (const auto known = terminal(address); known && !isSameTerminal(known, *created))
                forgetObservations(address);
            store(address, *created, Alert::ifDue);
        }
        return;
    case Type::removed:
        forget(address);
        return;
    case Type::title:
        // Kept apart from the terminal itself; latestTitle() prefers it.
        setEntry(m_titles, address, Json::string(data["title"]));
        return;
    case Type::status:
    case Type::finished:
    case Type::turn:
    case Type::labels:
    case Type::foreground:
    case Type::keep:
        break;
    }
    const auto known = terminal(address);
    // The remaining events only change a terminal, so they can't bring an unknown one into being.
    if (!known)
        return;
    // A fresh report outdates the answer. It goes before store(), which already computes the
    // phase.
    if (*type == Type::status)
        m_answered.remove(address);
    if (*type == Type::finished) {
        // A prompt left on the screen of a finished terminal is no longer waiting for anyone.
        m_detected.remove(address);
        forgetQuestion(address);
    }
    store(address, updated(*known, *type, data), Alert::ifDue);
}

void AgentRoster::setOwnLabels(const OwnLabels& labels)
{
    m_own = labels;
    // Storing each terminal again swaps its labels for the new ones. Nothing happened to the
    // agents, so nobody is alerted.
    for (const RuntimeTerminal& known : terminals())
        store(known.address, known, Alert::never);
}

void AgentRoster::own(const RuntimeTerminal& terminal, const RuntimeTerminal::Labels& labels)
{
    // Kept under a key that tells terminals at one address apart, and kept even if the terminal
    // isn't known yet; store() applies the labels when it appears.
    RuntimeTerminal::Labels& kept = m_own[terminal.addressKey()];
    for (const auto& [key, value] : labels.asKeyValueRange()) {
        // Merged key by key: a new value replaces the old, other keys stay, and keys without our
        // prefix are left to the terminal.
        if (key.startsWith(TerminalLabels::prefix))
            kept.insert(key, value);
    }
    if (const auto known = this->terminal(terminal.address); isSameTerminal(known, terminal))
        store(known->address, *known, Alert::never);
}

RuntimeTerminal AgentRoster::withOwnLabels(RuntimeTerminal terminal) const
{
    const auto own = m_own.find(terminal.addressKey());
    // With nothing to change, absent labels stay absent instead of becoming an empty map.
    if (!terminal.labels && own == m_own.end())
        return terminal;
    RuntimeTerminal::Labels labels = terminal.labels.value_or(RuntimeTerminal::Labels());
    // Labels with our prefix count only when they come from m_own, so whatever the terminal itself
    // reports under it is dropped. Its other labels stay.
    labels.removeIf([](const auto& label) { return label.key().startsWith(TerminalLabels::prefix); });
    if (own != m_own.end())
        labels.insert(*own);
    terminal.labels = labels;
    return terminal;
}

void AgentRoster::replace(const QList<RuntimeTerminal>& listed)
{
    const auto before = terminals();
    modify(m_terminals, [&](auto& terminals) {
        // Only live terminals give way to the list. Finished ones stay even when it leaves them
        // out, until another takes their address.
        terminals.removeIf([](auto known) { return known->live(); });
        for (const RuntimeTerminal& terminal : listed)
            terminals.insert(terminal.address, withOwnLabels(terminal));
    });
    // A terminal that the list leaves out, or that it lists as another one at the same address, went without its
    // events reaching us; the next terminal at its address must not inherit what its screen showed.
    for (const auto& [address, known] : before.asKeyValueRange()) {
        if (!isSameTerminal(terminal(address), known))
            forgetObservations(address);
    }
    // The list is newer than any title event, and a spinner left from one would read as work for ever.
    for (const RuntimeTerminal& terminal : listed) {
        if (terminal.title)
            m_titles.remove(terminal.address);
    }
    // A list tells how things stand, not what just happened. An agent last seen working and now
    // idle becomes idle here, not done, and no alert goes out.
    for (const QString& address : terminals().keys())
        recompute(address, Alert::never);
}

void AgentRoster::noteScreen(const QString& address, const std::optional<ScreenDetect::Detected>& detected,
                             const std::optional<ScreenDetect::Question>& question)
{
    const auto known = terminal(address);
    if (!known || !known->live())
        return;
    const bool blocked = detected && detected->state == ScreenDetect::Detected::blocked;
    // A screen read as the answer went in may show the prompt a moment longer; the next one that shows a prompt shows
    // a new one.
    if (m_staleScreens.remove(address) && blocked)
        return;
    if (!known->status)
        m_answered.remove(address); // the screen is all that it tells
    setEntry(m_questions, address, question); // first, so that an alert finds it
    setEntry(m_detected, address, detected);
    recompute(address, Alert::ifDue);
}

void AgentRoster::add(const RuntimeTerminal& terminal, Alert alert)
{
    // A terminal that is already known stays, as events may have told more of it since.
    if (!m_terminals.value().contains(terminal.address))
        store(terminal.address, terminal, alert);
}

void AgentRoster::forget(const QString& address)
{
    // Done while the terminal is still stored, as its key can't be formed from the address alone.
    if (const auto known = terminal(address))
        m_own.remove(known->addressKey());
    setEntry(m_terminals, address, std::nullopt);
    forgetObservations(address);
}

// Clears what was seen or derived at the address. The terminal, its own labels and a held request
// stay.
void AgentRoster::forgetObservations(const QString& address)
{
    setEntry(m_phases, address, std::nullopt);
    forgetQuestion(address);
    m_detected.remove(address);
    m_titles.remove(address);
    m_unseen.remove(address);
    forgetAnswer(address);
}

void AgentRoster::forgetAnswer(const QString& address)
{
    m_answered.remove(address);
    m_staleScreens.remove(address);
}

void AgentRoster::forgetQuestion(const QString& address)
{
    setEntry(m_questions, address, std::nullopt);
}

QString AgentRoster::latestTitle(const RuntimeTerminal& terminal) const
{
    return m_titles.value(terminal.address, terminal.title.value_or(QString()));
}

// Writes of a single terminal come through here, so that a report can't bring back labels that
// withOwnLabels() strips.
void AgentRoster::store(const QString& address, const RuntimeTerminal& terminal, Alert alert)
{
    setEntry(m_terminals, address, withOwnLabels(terminal));
    recompute(address, alert);
}

void AgentRoster::recompute(const QString& address, Alert alert)
{
    const auto agent = terminal(address);
    if (!agent)
        return;
    const auto old = entry(m_phases.value(), address);
    const bool inSight = watching() == address;
    // Asked for ended terminals only: one that stops while at work and out of sight deserves an
    // alert, one that was idle doesn't.
    const bool leftWorking = alert == Alert::ifDue && old == AgentPhase::working && !inSight;
    // An agent whose permission or question was answered may finish its turn between two looks at its screen.
    const bool answered =
        old && old->needsYou() && (old->kind == AgentPhase::permission || old->kind == AgentPhase::question);
    // With Alert::never no turn counts as ended, so a list can't mark agents as done.
    const bool endedTurn = alert == Alert::ifDue && (old == AgentPhase::working || answered);

    // A turn that ends in sight is finished in every list at once too, as it is where the user isn't looking, rather
    // than only once the agent itself reports it done. Only nobody is told.
    AgentPhase next = rawPhase(*agent);
    bool quietly = false;
    // Working, then idle, out of sight: the address is marked unseen, `done` is published and an
    // alert goes out. In sight the phase is the same, but quiet. The mark keeps later idle
    // readings at done until the user looks.
    if (next == AgentPhase::idle) {
        if (endedTurn)
            m_unseen.insert(address);
        if (m_unseen.contains(address))
            next = AgentPhase::done;
        quietly = endedTurn && inSight;
    } else if (next != AgentPhase::done) {
        // New work, a need or an end outdates the finished turn. A `done` that the agent reports
        // itself leaves the mark as it was.
        m_unseen.remove(address);
    }
    // An unchanged phase stops here, so repeated readings of one prompt alert once.
    if (old == next)
        return;
    // Published before the alert, so that whoever handles it finds the new phase.
    setEntry(m_phases, address, next);

    const bool due =
        !quietly && (next.needsYou() || next == AgentPhase::done || (next == AgentPhase::ended && leftWorking));
    if (due && alert == Alert::ifDue && !agent->isBackground() && onAttention)
        onAttention(*agent, next);
}

// A request that waits here wins over the screen, where the agent may not show it yet, and one answered here over the
// prompt that stays on the screen a moment; a prompt on the screen wins over the agent's own report, and that report
// over whatever else the screen shows.
AgentPhase AgentRoster::rawPhase(const RuntimeTerminal& terminal) const
{
    if (!terminal.live())
        return AgentPhase::ended;
    if (m_held.contains(terminal.address))
        return {AgentPhase::needs, AgentPhase::permission};
    const bool answered = m_answered.contains(terminal.address);
    const auto screen = entry(m_detected, terminal.address);
    // Status idle with a prompt on the screen skips this branch and gives needs; status working
    // with an idle screen gives working.
    if (terminal.status && (!screen || screen->state != ScreenDetect::Detected::blocked)) {
        const bool asked = terminal.status->state == AgentStatus::State::blocked;
        // An answer overrides only a report that still asks; any other report stands.
        return answered && asked ? AgentPhase::working : phaseOf(*terminal.status);
    }
    if (screen)
        return phaseOf(*screen);
    // Neither a report nor a reading: all that is known is whether the user has just answered.
    return answered ? AgentPhase::working : AgentPhase::idle;
}

QList<RuntimeTerminal> AgentRoster::sortedAgents() const
{
    const auto place = [this](const RuntimeTerminal& agent) {
        // Compared from left to right: false sorts before true, so pinned agents lead, then the
        // lower rank, then the newer one through the negated time. The address settles ties, so
        // that equal agents don't swap places. What is read here must be among the sources in
        // agents(), or the cached order goes stale.
        return std::tuple(!isPinned(agent), phase(agent).rank(), -agent.createdMs.value_or(0), agent.address);
    };
    auto agents = m_terminals.value().values();
    agents.removeIf([](const RuntimeTerminal& terminal) { return terminal.isBackground(); });
    std::ranges::sort(agents, {}, place);
    return agents;
}

} // namespace lumvane
