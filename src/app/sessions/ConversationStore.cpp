/*
 * Polls a transcript and publishes each page, and makes a guess at the next reply from the entries
 * of the page last read. Reads and guesses wait in separate scopes, so that dropping a guess
 * leaves a read alone.
 */
#include "app/sessions/ConversationStore.h"

#include "core/cloud/CloudStore.h"
#include "core/conversation/NextMessage.h"
#include "core/conversation/NextPrompt.h"

namespace lumvane {

ConversationStore::ConversationStore(const ClaudeSession& session, cloud::CloudStore& cloud)
    : m_cloud(cloud)
    , m_session(session)
    , m_transcript(session)
{
}

void ConversationStore::start(const ClaudeSession& session)
{
    m_session = session;
    m_transcript = SessionTranscript(session);
    m_poller.start(1s, [this] { return read(); });
}

void ConversationStore::stop()
{
    m_poller.stop();
    m_reading.restart();
    m_guessing.restart();
}

Task<> ConversationStore::read()
{
    ConversationPage page = co_await m_reading(m_transcript.read());
    m_page = std::move(page);
    m_reads = m_reads + 1;
}

std::optional<QString> ConversationStore::suggestion() const
{
    const std::optional<ConversationPage> now = page();
    return now && now->suggestion ? now->suggestion : m_guess.value();
}

void ConversationStore::guess()
{
    // The old guess goes first, so that it isn't shown during the pause and the request for a new
    // one.
    forgetGuess();
    if (const std::optional<ConversationPage> now = page())
        launch(ask(now->entries));
}

void ConversationStore::forgetGuess()
{
    m_guessing.restart();
    m_guess = std::nullopt;
}

// The entries are a copy, since a poll may replace the page while this waits.
Task<> ConversationStore::ask(QList<TranscriptEntry> entries)
{
    const auto turns = NextPrompt::turns(entries);
    if (!turns)
        co_return;
    co_await m_guessing.delay(1s);
    // A failed request leaves `answer` empty, and NextMessage then answers from the same entries.
    auto answer = co_await m_guessing(attempt(m_cloud.nextPrompt(m_session.tool, *turns)));
    if (!answer)
        answer.emplace(co_await m_guessing(NextMessage::answer(entries)));
    m_guess = *answer;
}

} // namespace lumvane
