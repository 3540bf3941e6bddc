#include "app/roles/Attention.h"

#include "app/approvals/ApprovalStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"
#include "core/setup/CodingAgent.h"
#include "core/update/Updater.h"
#include "platform/Notifications.h"

namespace lumvane {
namespace {

// An agent that asks through the approval hook tells of its prompt as the hook starts, a moment before the hook's
// request reaches the approval store: a poll of it, and then some.
constexpr Duration requestGrace = 2s;

bool waits(const ClaudeSession& session)
{
    return session.activity() == ClaudeSession::Activity::needsYou;
}

} // namespace

Attention::Attention(const Needs& needs)
    : m_needs(needs)
{
}

void Attention::start()
{
    onChange(
        &m_watches, [this] { return waiting(); }, std::bind_front(&Attention::letGoOfAnswered, this), Initially::call);
    onChange(
        &m_watches, [this] { return heldTerminals(); }, std::bind_front(&Attention::holdTerminals, this),
        Initially::call);
    onChange(
        &m_watches, [this] { return heldSessions(); }, std::bind_front(&Attention::holdSessions, this),
        Initially::call);
    onChange(
        &m_watches, [this] { return needsYouCount(); }, [this](int count) { m_needs.notifications.setBadge(count); });
    onChange(
        &m_watches, [this] { return m_needs.updater.state(); },
        [this](const Updater::State& now) {
            if (now.kind == Updater::State::Kind::ready)
                updateReady(now.text);
        });
}

void Attention::stop()
{
    m_needs.notifications.setBadge(0);
}

int Attention::needsYouCount() const
{
    return m_needs.runtime.needsYouCount() + m_needs.cloud.needsYouCount() + m_needs.local.needsYouCount();
}

std::optional<Selection> Attention::asker(const Approvals::Request& request) const
{
    if (const auto terminal = askingTerminal(request))
        return Selection::terminal(terminal->address);
    if (m_needs.local.session(request.session))
        return Selection::claudeSession(request.session);
    return std::nullopt;
}

std::optional<RuntimeTerminal> Attention::askingTerminal(const Approvals::Request& request) const
{
    if (!request.terminal || request.runtimeSession != m_needs.runtime.session())
        return std::nullopt;
    // Any program can say that it runs in the terminal; it does when it descends from the terminal's own program, which
    // no process of another terminal can.
    const auto terminal = m_needs.runtime.terminal(*request.terminal);
    return terminal && terminal->holdsDescendant(request.ancestry) && terminal->live() ? terminal : std::nullopt;
}

QMap<QString, Attention::Waiting> Attention::waiting() const
{
    QMap<QString, Waiting> found;
    for (const Approvals::Request& request : m_needs.approvals.pending()) {
        Waiting waiting;
        if (const auto terminal = askingTerminal(request); terminal && terminal->status)
            waiting.inTerminal = terminal->status->state == AgentStatus::State::blocked;
        if (const auto record = request.session.isEmpty() ? std::nullopt : m_needs.local.recorded(request.session))
            waiting.inRecord = record->status == ClaudeSession::Status::waiting;
        found.insert(request.id, waiting);
    }
    return found;
}

// An agent that was seen at its prompt and has left it took its answer there: its request waits for nothing. Until it
// has been seen there, a report that it works may be older than the request.
void Attention::letGoOfAnswered(const QMap<QString, Waiting>& now)
{
    const auto left = [](std::optional<bool> before, std::optional<bool> after) {
        return before == true && after == false;
    };
    QStringList answered;
    for (auto request = now.begin(); request != now.end(); ++request) {
        Waiting& seen = m_waited[request.key()];
        if (left(seen.inTerminal, request->inTerminal) || left(seen.inRecord, request->inRecord))
            answered << request.key();
        seen.inTerminal = seen.inTerminal == true || request->inTerminal == true;
        seen.inRecord = seen.inRecord == true || request->inRecord == true;
    }
    m_waited.removeIf([&](const auto& seen) { return !now.contains(seen.key()); });
    for (const QString& id : answered)
        m_needs.approvals.answeredElsewhere(id);
}

QSet<QString> Attention::heldTerminals() const
{
    QSet<QString> held;
    for (const Approvals::Request& request : m_needs.approvals.pending()) {
        if (const auto terminal = askingTerminal(request))
            held.insert(terminal->address);
    }
    return held;
}

QSet<QString> Attention::heldSessions() const
{
    QSet<QString> held;
    for (const Approvals::Request& request : m_needs.approvals.pending()) {
        if (!request.session.isEmpty() && !askingTerminal(request))
            held.insert(request.session);
    }
    return held;
}

// A request that waits here has a notification of its own, which can answer it.
void Attention::holdTerminals(const QSet<QString>& addresses)
{
    m_needs.runtime.setHeld(addresses);
    for (const QString& address : addresses)
        m_untold.remove("agent-" + address);
}

void Attention::holdSessions(const QSet<QString>& sessionIDs)
{
    m_needs.local.setHeld(sessionIDs);
    for (const QString& id : sessionIDs)
        m_untold.remove("session-" + id);
}

void Attention::tell(const RuntimeTerminal& terminal, const AgentPhase& phase)
{
    m_needs.tools.sessionsChanged();
    if (m_needs.runtime.watching() == terminal.address)
        return;
    const bool asking = phase == AgentPhase(AgentPhase::needs, AgentPhase::permission);
    if (asking && heldTerminals().contains(terminal.address))
        return;
    Notification notification{
        .identifier = "agent-" + terminal.address,
        .title = Names::marked(m_needs.tools.title(terminal)),
        .body = statusWord(phase, terminal),
        .userInfo = {{"terminal", terminal.address}},
        .sound = phase.needsYou(),
    };
    // Our status hook, which names its app "claude-code", runs beside the approval hook.
    if (!asking || !m_needs.approvals.enabled() || !terminal.status || terminal.status->app != u"claude-code")
        return m_needs.notifications.post(notification);
    postUnlessAsked(std::move(notification), [this, address = terminal.address, phase] {
        const auto now = m_needs.runtime.terminal(address);
        return now && m_needs.runtime.phase(*now) == phase && m_needs.runtime.watching() != address;
    });
}

// Unless a request comes to stand in for it meanwhile, and while `due` still holds.
void Attention::postUnlessAsked(Notification notification, std::function<bool()> due)
{
    m_untold.insert(notification.identifier);
    m_scope.launch(postLaterUnlessAsked(std::move(notification), std::move(due)));
}

Task<> Attention::postLaterUnlessAsked(Notification notification, std::function<bool()> due)
{
    co_await m_scope.delay(requestGrace);
    if (m_untold.remove(notification.identifier) && due())
        m_needs.notifications.post(notification);
}

// A hosted session is announced as its terminal, and an agent's desktop app notifies by itself.
void Attention::announce(const QList<ClaudeSession>& before, const QList<ClaudeSession>& now)
{
    const QSet<QString> ours = m_needs.runtime.hostedSessions();
    for (const ClaudeSession& session : Lists::filtered(now, waits)) {
        const auto earlier = Lists::find(before, &ClaudeSession::sessionID, session.sessionID);
        if (!earlier || waits(*earlier) || ours.contains(session.sessionID)
            || session.entrypoint.value_or("").endsWith("-desktop"))
            continue;
        Notification notification{
            .identifier = "session-" + session.sessionID,
            .title = Names::marked(m_needs.tools.title(session)),
            .body = session.statusWord(),
            .userInfo = {{"claudeSession", session.sessionID}},
            .sound = true,
        };
        // Its hooks tell its record that it waits as they ask here.
        if (!m_needs.approvals.enabled() || !CodingAgent::of(session.tool).approvals) {
            m_needs.notifications.post(notification);
            continue;
        }
        postUnlessAsked(std::move(notification), [this, id = session.sessionID] {
            const auto now = m_needs.local.session(id);
            return now && waits(*now);
        });
    }
}

void Attention::updateReady(const QString& version)
{
    if (m_announcedUpdate == version || m_needs.navigation.showUpdateResult.value())
        return;
    m_announcedUpdate = version;
    m_needs.notifications.post({.identifier = "update-" + version,
                                .title = "Lumvane " + version + " is ready",
                                .body = "It installs when you quit Lumvane, or now from Lumvane > Restart to Update. "
                                        "Your sessions keep running."});
}

void Attention::respond(const Notification& notification, const QString& action)
{
    const auto info = [&](const char* key) { return Strings::nonEmpty(notification.userInfo.value(key)); };
    // An Allow that the notification couldn't justify shows the request instead.
    if (const auto answer = Json::named<Approvals::Answer>(action);
        answer && info("approval") && m_needs.approvals.answerFromNotification(*info("approval"), *answer))
        return;

    if (const auto address = info("terminal"))
        m_needs.navigation.show(Selection::terminal(*address));
    else if (const auto id = info("claudeSession"))
        m_needs.navigation.show(Selection::claudeSession(*id));
    if (onRaise)
        onRaise();
}

void Attention::checkForUpdates()
{
    m_scope.run(m_needs.updater.check(), [this] { m_needs.navigation.showUpdateResult = true; });
}

void Attention::restartToUpdate()
{
    m_needs.updater.restartToUpdate();
    if (const Updater::State state = m_needs.updater.state(); state.kind == Updater::State::Kind::failed)
        m_needs.actions.notice = state.text;
}

} // namespace lumvane
