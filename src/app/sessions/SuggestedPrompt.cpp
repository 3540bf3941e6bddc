/*
 * Polls one terminal and, while its agent is done or idle, gets a suggested prompt for each new
 * turn. A pass reads the transcript, or the screen when that has no entries, and compares the last
 * entry's id with the turn in `m_asked`. Only a new turn or an expired retry time leads on to
 * `ask`, which turns to the cloud first and to `NextMessage` when that request fails.
 */
#include "app/sessions/SuggestedPrompt.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/conversation/NextMessage.h"

namespace lumvane {

SuggestedPrompt::SuggestedPrompt(RuntimeStore& runtime, LocalSessionStore& local, cloud::CloudStore& cloud)
    : SuggestedPrompt(runtime, local, cloud, Timing())
{
}

SuggestedPrompt::SuggestedPrompt(RuntimeStore& runtime, LocalSessionStore& local, cloud::CloudStore& cloud,
                                 Timing timing)
    : m_runtime(runtime)
    , m_local(local)
    , m_cloud(cloud)
    , m_timing(timing)
{
}

void SuggestedPrompt::follow(const RuntimeTerminal& terminal)
{
    // Comes first, so that a pass still waiting on the previous terminal can't write into the
    // state that is reset below.
    m_scope.restart();
    m_terminal = terminal;
    m_transcript.reset();
    m_asked.reset();
    dismiss();
    m_poller.start(m_timing.interval, [this] { return pass(); });
}

bool SuggestedPrompt::isWanted() const
{
    return settings().suggestAnswers() && m_terminal.isLiveAgent() && waitsForUser();
}

bool SuggestedPrompt::waitsForUser() const
{
    const AgentPhase phase = m_runtime.phase(m_terminal);
    return phase == AgentPhase::done || phase == AgentPhase::idle;
}

Task<> SuggestedPrompt::pass()
{
    if (!isWanted()) {
        m_asked.reset();
        co_return dismiss();
    }
    if (!m_transcript) {
        if (const auto session = m_local.session(m_terminal))
            m_transcript.emplace(*session);
    }
    QList<TranscriptEntry> entries;
    if (m_transcript)
        entries = (co_await m_scope(m_transcript->read())).entries;

    const TurnKey key = entries.isEmpty() ? std::nullopt : TurnKey(entries.last().id);
    // Two empty keys are equal, so a turn known only from the screen is asked about once, until a
    // pass that finds no suggestion wanted clears `m_asked`. `retryAt` starts as Forever, so
    // without a failure the same key isn't asked about again.
    if (m_asked && m_asked->key == key && !m_asked->retryAt.hasExpired())
        co_return;
    m_asked = Turn{key};
    dismiss();

    auto turns = NextPrompt::turns(entries);
    if (entries.isEmpty())
        turns = NextPrompt::turns((co_await m_scope(attempt(m_runtime.read(m_terminal.address)))).value_or(""));
    if (turns)
        co_await ask(*turns, entries);
}

Task<> SuggestedPrompt::ask(QList<NextPrompt::Turn> turns, QList<TranscriptEntry> entries)
{
    const auto reply = co_await m_scope(attempt(m_cloud.nextPrompt(m_terminal.tool(), turns)));
    std::optional<QString> suggestion = reply.value_or(std::nullopt);
    // A reply without a suggestion and a failed request both leave `suggestion` empty, but only
    // the failure gets this second try and, if no text is shown after it, a retry time.
    if (!reply)
        suggestion = co_await m_scope(NextMessage::answer(entries));

    // Only the agent is asked again: a setting turned off meanwhile takes the answer back at the next pass.
    if (suggestion && waitsForUser())
        m_text = suggestion;
    else if (!reply)
        m_asked->retryAt.setRemainingTime(m_timing.retry);
}

} // namespace lumvane
