/*
 * Reads the hook settings on a worker and publishes what they say through take(). connect() writes
 * the hooks, reads the settings back and then looks for Codex hooks that still need approval.
 * Stamps travel with each reading, so that files that haven't changed are not read again.
 */
#include "app/sessions/LocalSessionStore.h"

#include "core/setup/CodingAgent.h"

namespace lumvane {

LocalSessionStore::HookState LocalSessionStore::readHooks(Stamps stamps)
{
    // The worker changes its own copy of the stamps; take() stores them together with the answers,
    // so a file counts as seen only once its answer is published.
    HookState state{.stamps = std::move(stamps)};
    // An answer left unset means that the file is unchanged, and take() then keeps the last value.
    // It is not the same as false, which means not connected.
    if (state.stamps.changed(Messages::claudeSettingsURL()))
        state.connected = Messages::connected();
    if (state.stamps.changed(Messages::codexHooksURL()))
        state.codexConnected = Messages::codexConnected();
    if (state.stamps.changed(Messages::antigravityHooksURL()))
        state.antigravityConnected = Messages::antigravityConnected();
    // No stamp covers these two, so they are asked at every reading.
    state.codexInstalled = Messages::codexInstalled();
    state.antigravityInstalled = Messages::antigravityInstalled();
    return state;
}

void LocalSessionStore::take(const HookState& state)
{
    m_hookStamps = state.stamps;
    if (state.connected)
        m_connected = *state.connected;
    if (state.codexConnected)
        m_codexConnected = *state.codexConnected;
    if (state.antigravityConnected)
        m_antigravityConnected = *state.antigravityConnected;
    m_codexInstalled = state.codexInstalled;
    m_antigravityInstalled = state.antigravityInstalled;
}

Task<> LocalSessionStore::readHookState()
{
    take(co_await m_scope(background([stamps = m_hookStamps] { return readHooks(stamps); })));
}

Task<> LocalSessionStore::updateHooks()
{
    co_await readHookState();
    try {
        if (connected() || codexConnected() || antigravityConnected())
            co_await m_scope(background([] { Messages::update(Messages::claudeSettingsURL()); }));
    } catch (const Failure& failure) {
        // A failed update is only logged, and the Codex check below still runs.
        qWarning().noquote() << describe(failure);
    }
    if (codexConnected())
        m_scope.launch(checkCodexHooks());
}

bool LocalSessionStore::connected(const ClaudeSession& session) const
{
    if (session.takesTypingOnly())
        return true;
    switch (CodingAgent::of(session.tool).hooks) {
    case CodingAgent::Hooks::codex:
        return codexConnected();
    case CodingAgent::Hooks::antigravity:
        return antigravityConnected();
    case CodingAgent::Hooks::claude:
    // An agent without hooks of its own goes by the Claude flag, like Claude itself.
    case CodingAgent::Hooks::none:
        break;
    }
    return connected();
}

bool LocalSessionStore::needsConnecting() const
{
    // Claude's hooks count whether or not anything is installed, the other two only where their
    // tool is. With Claude connected, Codex absent and Antigravity installed but unconnected, the
    // answer is true.
    return !connected() || (!codexConnected() && codexInstalled())
        || (!antigravityConnected() && antigravityInstalled());
}

Task<> LocalSessionStore::connect()
{
    // Two writers of one settings file at once would each keep only what they read.
    if (m_connecting)
        co_return;
    const auto connecting = m_scope.whileUnderway([this] { m_connecting = true; }, [this] { m_connecting = false; });
    co_await m_scope(background([] {
        Messages::connect(Messages::claudeSettingsURL(),
                          Messages::codexInstalled() ? std::optional(Messages::codexHooksURL()) : std::nullopt);
        if (Messages::antigravityInstalled())
            Messages::connectAntigravity(Messages::antigravityHooksURL());
    }));
    // The settings are read back so that codexConnected() below speaks of what was just written.
    co_await readHookState();
    refresh();
    if (!codexConnected())
        co_return;
    // connect() ends without waiting for this check, and the callback runs after it.
    m_scope.run(checkCodexHooks(), [this] {
        if (!codexPending().isEmpty())
            onCodexHooksToApprove();
    });
}

Task<> LocalSessionStore::checkCodexHooks()
{
    const Environment login = co_await m_scope(environment());
    const auto pending = co_await m_scope(
        attempt(background([login] { return CodexHooks::pending(Messages::codexHooksURL(), login); })));
    // A check that failed leaves the earlier list standing.
    if (pending)
        m_codexPending = *pending;
}

// A refusal leaves the list as it was shown: the user looks at the hooks again before approving the new ones.
Task<> LocalSessionStore::approveCodexHooks()
{
    // Taken before the first wait, so that a check ending meanwhile can't add hooks that the user
    // hasn't seen to the approval.
    const auto shown = codexPending();
    const Environment login = co_await m_scope(environment());
    co_await m_scope(background([shown, login] { CodexHooks::approve(shown, Messages::codexHooksURL(), login); }));
    co_await m_scope(checkCodexHooks());
}

} // namespace lumvane
