/*
 * Tracks which coding tools have their hooks connected, connects them, and handles the Codex hooks
 * that wait for approval. `readHookState` keeps the three states, so it has to run again after the
 * hook files are written and before anything is decided from them. The pending Codex hooks are
 * worked out in the background by `checkCodexHooks`, which both connecting and approving end with.
 */
#include "app/LocalSessionStore.h"

#include "core/setup/CodingAgent.h"

namespace lumvane {

void LocalSessionStore::readHookState()
{
    if (m_hookStamps.changed(Messages::claudeSettingsURL()))
        m_connected = Messages::connected();
    if (m_hookStamps.changed(Messages::codexHooksURL()))
        m_codexConnected = Messages::codexConnected();
    if (m_hookStamps.changed(Messages::antigravityHooksURL()))
        m_antigravityConnected = Messages::antigravityConnected();
}

void LocalSessionStore::updateHooks()
{
    readHookState();
    try {
        // One connected tool of the three is enough for the update. A failure is only logged, so
        // the Codex check below still runs.
        if (connected() || codexConnected() || antigravityConnected())
            Messages::update(Messages::claudeSettingsURL());
    } catch (const Failure& failure) {
        qWarning().noquote() << describe(failure);
    }
    if (codexConnected())
        m_scope.launch(checkCodexHooks());
}

bool LocalSessionStore::connected(const ClaudeSession& session) const
{
    // Messages for such a session are typed into its terminal, so no hook is needed.
    if (session.takesTypingOnly())
        return true;
    switch (CodingAgent::of(session.tool).hooks) {
    case CodingAgent::Hooks::codex:
        return codexConnected();
    case CodingAgent::Hooks::antigravity:
        return antigravityConnected();
    case CodingAgent::Hooks::claude:
    case CodingAgent::Hooks::none:
        break;
    }
    return connected();
}

bool LocalSessionStore::needsConnecting() const
{
    // A missing Claude connection counts whether or not the tool is installed. The other two count
    // only when installed, so an absent Codex doesn't keep this true.
    return !connected() || (!codexConnected() && Messages::codexInstalled())
        || (!antigravityConnected() && Messages::antigravityInstalled());
}

void LocalSessionStore::connect()
{
    Messages::connect(Messages::claudeSettingsURL(),
                      Messages::codexInstalled() ? std::optional(Messages::codexHooksURL()) : std::nullopt);
    if (Messages::antigravityInstalled())
        Messages::connectAntigravity(Messages::antigravityHooksURL());
    // Reads back what was just written, so that the refresh and the Codex test below go by the new
    // state.
    readHookState();
    refresh();
    if (!codexConnected())
        return;
    m_scope.run(checkCodexHooks(), [this] {
        if (!codexPending().isEmpty())
            showCodexApproval = true;
    });
}

Task<> LocalSessionStore::checkCodexHooks()
{
    const Environment login = co_await m_scope(environment());
    const auto pending = co_await m_scope(
        attempt(background([login] { return CodexHooks::pending(Messages::codexHooksURL(), login); })));
    // Without a result the former list stays, so a failed check doesn't look like nothing left to
    // approve.
    if (pending)
        m_codexPending = *pending;
}

// A refusal leaves the list as it was shown: the user looks at the hooks again before approving the new ones.
Task<> LocalSessionStore::approveCodexHooks()
{
    // Taken before the first wait, so what gets approved is the list as it stood at the call, even
    // if a check replaces `m_codexPending` meanwhile.
    const auto shown = codexPending();
    const Environment login = co_await m_scope(environment());
    co_await m_scope(background([shown, login] { CodexHooks::approve(shown, Messages::codexHooksURL(), login); }));
    co_await m_scope(checkCodexHooks());
}

} // namespace lumvane
