#include "app/AppModel.h"

#include "app/ApprovalStore.h"
#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"
#include "core/setup/CodingAgent.h"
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

int AppModel::needsYouCount() const
{
    return runtime().needsYouCount() + cloud().needsYouCount() + local().needsYouCount();
}

std::optional<Selection> AppModel::asker(const Approvals::Request& request) const
{
    if (const auto terminal = askingTerminal(request))
        return Selection::terminal(terminal->address);
    if (local().session(request.session))
        return Selection::claudeSession(request.session);
    return std::nullopt;
}

std::optional<RuntimeTerminal> AppModel::askingTerminal(const Approvals::Request& request) const
{
    if (!request.terminal || request.runtimeSession != runtime().session())
        return std::nullopt;
    // Any program can say that it runs in the terminal; it does when it descends from the terminal's own program, which
    // no process of another terminal can.
    const auto terminal = runtime().terminal(*request.terminal);
    const bool within = terminal && (!terminal->pid || request.ancestry.contains(qint64(*terminal->pid)));
    return within && terminal->live() ? terminal : std::nullopt;
}

QSet<QString> AppModel::heldTerminals() const
{
    QSet<QString> held;
    for (const Approvals::Request& request : approvals().pending()) {
        if (const auto terminal = askingTerminal(request))
            held.insert(terminal->address);
    }
    return held;
}

QSet<QString> AppModel::heldSessions() const
{
    QSet<QString> held;
    for (const Approvals::Request& request : approvals().pending()) {
        if (!request.session.isEmpty() && !askingTerminal(request))
            held.insert(request.session);
    }
    return held;
}

// A request that waits here has a notification of its own, which can answer it.
void AppModel::holdTerminals(const QSet<QString>& addresses)
{
    runtime().setHeld(addresses);
    for (const QString& address : addresses)
        m_untold.remove("agent-" + address);
}

void AppModel::holdSessions(const QSet<QString>& sessionIDs)
{
    local().setHeld(sessionIDs);
    for (const QString& id : sessionIDs)
        m_untold.remove("session-" + id);
}

void AppModel::attention(const RuntimeTerminal& terminal, const AgentPhase& phase)
{
    tools().sessionsChanged();
    if (runtime().watching() == terminal.address)
        return;
    const bool asking = phase == AgentPhase(AgentPhase::needs, AgentPhase::permission);
    if (asking && heldTerminals().contains(terminal.address))
        return;
    Notification notification{
        .identifier = "agent-" + terminal.address,
        .title = Names::shown(tools().title(terminal)),
        .body = statusWord(phase, terminal),
        .userInfo = {{"terminal", terminal.address}},
        .sound = phase.needsYou(),
    };
    // Claude Code's status hook runs beside the approval hook.
    if (!asking || !approvals().enabled() || !terminal.status || terminal.status->app != u"claude-code")
        return notifications().post(notification);
    postUnlessAsked(std::move(notification), [this, address = terminal.address, phase] {
        const auto now = runtime().terminal(address);
        return now && runtime().phase(*now) == phase && runtime().watching() != address;
    });
}

// Unless a request comes to stand in for it meanwhile, and while `due` still holds.
void AppModel::postUnlessAsked(Notification notification, std::function<bool()> due)
{
    m_untold.insert(notification.identifier);
    m_scope.launch(postLaterUnlessAsked(std::move(notification), std::move(due)));
}

Task<> AppModel::postLaterUnlessAsked(Notification notification, std::function<bool()> due)
{
    co_await m_scope.delay(requestGrace);
    if (m_untold.remove(notification.identifier) && due())
        notifications().post(notification);
}

// A hosted session is announced as its terminal, and an agent's desktop app notifies by itself.
void AppModel::announce(const QList<ClaudeSession>& before, const QList<ClaudeSession>& now)
{
    const QSet<QString> ours = hosted();
    for (const ClaudeSession& session : Lists::filtered(now, waits)) {
        const auto earlier = Lists::find(before, &ClaudeSession::sessionID, session.sessionID);
        if (!earlier || waits(*earlier) || ours.contains(session.sessionID)
            || session.entrypoint.value_or("").endsWith("-desktop"))
            continue;
        Notification notification{
            .identifier = "session-" + session.sessionID,
            .title = Names::shown(tools().title(session)),
            .body = session.statusWord(),
            .userInfo = {{"claudeSession", session.sessionID}},
            .sound = true,
        };
        // Its hooks tell its record that it waits as they ask here.
        if (!approvals().enabled() || !CodingAgent::of(session.tool).approvals) {
            notifications().post(notification);
            continue;
        }
        postUnlessAsked(std::move(notification), [this, id = session.sessionID] {
            const auto now = local().session(id);
            return now && waits(*now);
        });
    }
}

void AppModel::updateReady(const QString& version)
{
    if (m_announcedUpdate == version || showUpdateResult.value())
        return;
    m_announcedUpdate = version;
    notifications().post({.identifier = "update-" + version,
                          .title = "Lumvane " + version + " is ready",
                          .body = "It installs when you quit Lumvane, or now from Lumvane > Restart to Update. "
                                  "Your sessions keep running."});
}

void AppModel::respond(const Notification& notification, const QString& action)
{
    const auto info = [&](const char* key) { return Strings::nonEmpty(notification.userInfo.value(key)); };
    // An Allow that the notification couldn't justify shows the request instead.
    if (const auto answer = Json::named<Approvals::Answer>(action);
        answer && info("approval") && approvals().answerFromNotification(*info("approval"), *answer))
        return;

    if (const auto address = info("terminal"))
        show(Selection::terminal(*address));
    else if (const auto id = info("claudeSession"))
        show(Selection::claudeSession(*id));
    if (onRaise)
        onRaise();
}

} // namespace lumvane
