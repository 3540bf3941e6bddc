/*
 * Keeps the side chats of sessions, runs their questions and saves them to a folder. ask() adds
 * the question to the chat, has it saved and launches run(), which streams partial answers into
 * `answers` until finish() stores the final one in the chat. An entry in m_runs marks a chat as
 * busy from run() to finish(). Saves that fail are remembered in m_unsaved and tried again by a
 * poller until none is left.
 */
#include "app/sessions/SideChatStore.h"

#include "base/Lists.h"
#include "base/Workers.h"
#include "core/conversation/Draft.h"

namespace lumvane {
namespace {

// Sets the entry, or removes it when there is no value.
template <typename Key, typename Value>
void put(QProperty<QHash<Key, Value>>& property, const Key& key,
         const std::optional<std::type_identity_t<Value>>& value)
{
    // Changes a copy and assigns it back whole, so watchers see one finished change.
    auto entries = property.value();
    if (value)
        entries.insert(key, *value);
    else
        entries.remove(key);
    property = std::move(entries);
}

// Chats are saved one at a time, in the order of their changes, so that a question is saved before its answer.
const Workers& chatWriter()
{
    static const Workers worker(1);
    return worker;
}

} // namespace

SideChatStore::SideChatStore(QString folder, std::function<Environment()> loadEnvironment)
    : chats(SideChat::all(folder))
    , m_folder(std::move(folder))
    , m_loadEnvironment(std::move(loadEnvironment))
{
}

QList<SideChat> SideChatStore::chatsAbout(const QString& sessionID) const
{
    return Lists::filtered(chats.value(), [&](const SideChat& chat) { return chat.session == sessionID; });
}

std::optional<SideChat> SideChatStore::current(const QString& sessionID) const
{
    // Without this test, a session with no open chat would be looked up under a default ID.
    if (!open.value().contains(sessionID))
        return std::nullopt;
    return Lists::find(chats.value(), &SideChat::id, open.value().value(sessionID));
}

void SideChatStore::show(const ClaudeSession& session)
{
    // keep() moves a changed chat to the front, so this finds the one changed last. A chat that is
    // already open stays open.
    const auto latest = Lists::find(chats.value(), &SideChat::session, session.sessionID);
    if (latest && !open.value().contains(session.sessionID))
        setOpen(session.sessionID, latest->id);
    shown = true;
}

void SideChatStore::setOpen(const QString& sessionID, const std::optional<Uuid>& chatID)
{
    put(open, sessionID, chatID);
}

void SideChatStore::setDraft(const QString& sessionID, const QString& text)
{
    put(drafts, sessionID, text);
}

void SideChatStore::quote(const QString& text, const ClaudeSession& session)
{
    show(session);
    if (!text.trimmed().isEmpty())
        setDraft(session.sessionID, Draft::adding(Draft::quote(text), drafts.value().value(session.sessionID)));
}

void SideChatStore::command(const QString& question, const ClaudeSession& session)
{
    if (question.isEmpty())
        return show(session);
    // With no chat open, ask() begins a new one. show() isn't used here because it would open the
    // latest chat again.
    setOpen(session.sessionID, std::nullopt);
    shown = true;
    ask(question, session);
}

bool SideChatStore::ask(const QString& text, const ClaudeSession& session)
{
    const QString question = text.trimmed();
    SideChat chat = current(session.sessionID).value_or(SideChat::about(session));
    // A chat takes one question at a time; false tells the caller that nothing was started.
    if (question.isEmpty() || m_runs.contains(chat.id))
        return false;

    chat.addQuestion(question);
    keep(chat);
    setOpen(session.sessionID, chat.id);
    // Also a failure to save the question: the answer saves the chat again, and says so if that fails too.
    put(failures, chat.id, std::nullopt);
    // The empty answer shows that a run is under way, until finish() removes it.
    put(answers, chat.id, SideAnswer());
    m_scope.launch(run(question, chat, session.cwd));
    return true;
}

void SideChatStore::stop(const Uuid& chatID)
{
    if (const auto found = m_runs.find(chatID); found != m_runs.end())
        found->second.stop();
}

Task<> SideChatStore::run(QString question, SideChat chat, std::optional<QString> cwd)
{
    // Creates the entry that stop() and ask() look for. The reference is used across the waits
    // below, so the entry has to stay until finish() erases it.
    const SideRun& sideRun = m_runs[chat.id];
    const CancelToken gone = m_scope.token();
    const auto update = [this, gone, id = chat.id](const SideAnswer& soFar) {
        if (!gone.cancelled())
            put(answers, id, soFar);
    };

    SideAnswer answer;
    try {
        // The writer has a single worker, so this empty job ends after the save that ask() queued
        // before it. A failed save doesn't hold the question back.
        co_await m_scope(chatWriter().run([] { })); // the question is saved before it is asked
        if (!m_environment)
            m_environment = co_await m_scope(background(m_loadEnvironment));
        answer = co_await m_scope(sideRun.ask(question, chat, cwd, *m_environment, update));
    } catch (const std::exception& error) {
        answer.failure = describe(error);
    } catch (const Cancelled&) {
        gone.throwIfCancelled(); // otherwise the run was stopped before it started, which is no failure
    }
    finish(chat.id, answer);
}

void SideChatStore::finish(const Uuid& chatID, const SideAnswer& answer)
{
    // Cleared before the chat is looked up, so that a chat that is gone leaves no run or partial
    // answer behind.
    m_runs.erase(chatID);
    put(answers, chatID, std::nullopt);
    auto chat = Lists::find(chats.value(), &SideChat::id, chatID);
    if (!chat)
        return;
    put(failures, chatID, answer.failure);
    chat->addAnswer(answer);
    keep(*chat);
}

void SideChatStore::keep(const SideChat& chat)
{
    // Replaces the chat and puts it first: changing B in A, B, C gives B, A, C.
    chats = QList{chat} + Lists::filtered(chats.value(), [&](const SideChat& other) { return other.id != chat.id; });
    m_scope.launch(save(chat));
}

Task<> SideChatStore::save(SideChat chat)
{
    try {
        co_await m_scope(chatWriter().run([chat, folder = m_folder] { chat.save(folder); }));
    } catch (const Failure& failure) {
        m_unsaved.insert(chat.id, describe(failure));
        put(failures, chat.id, describe(failure));
        // A full disk or a read-only folder usually passes, and then the chat is saved without another question.
        if (!m_retry.active())
            m_retry.start(retryAfter, [this] { return saveUnsaved(); }, Poller::First::afterInterval);
        co_return;
    }
    // Clears the message only if it is still the one this save had left. If an answer's failure
    // has replaced it since, that one stays.
    if (const auto why = m_unsaved.take(chat.id); !why.isEmpty() && failures.value().value(chat.id) == why)
        put(failures, chat.id, std::nullopt);
}

Task<> SideChatStore::saveUnsaved()
{
    // save() changes m_unsaved during the loop, so the loop goes over a separate list of its keys.
    for (const Uuid& id : m_unsaved.keys()) {
        if (const auto chat = Lists::find(chats.value(), &SideChat::id, id))
            co_await save(*chat);
        else
            m_unsaved.remove(id);
    }
    // A chat whose save failed again is still in the map, which keeps the retries going.
    if (m_unsaved.isEmpty())
        m_retry.stop();
}

} // namespace lumvane
