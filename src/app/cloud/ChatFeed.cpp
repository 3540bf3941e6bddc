#include "app/cloud/ChatFeed.h"

#include "core/cloud/CloudStore.h"

namespace lumvane {
namespace {

constexpr Duration reloadInterval = 5s;

} // namespace

ChatFeed::ChatFeed(cloud::CloudStore& cloud, std::optional<cloud::CloudAgent> agent)
    : m_cloud(cloud)
    , m_agent(std::move(agent))
{
    m_poller.start(reloadInterval, [this] { return poll(); });
}

QList<cloud::ChatRow> ChatFeed::rows() const
{
    const auto workspace = m_cloud.workspace();
    return cloud::ChatRow::rows(m_messages, m_me, workspace && workspace->isGroupChat());
}

std::optional<Uuid> ChatFeed::lastMessage() const
{
    return m_messages.value().isEmpty() ? std::nullopt : std::optional(m_messages.value().last().id);
}

void ChatFeed::send()
{
    const QString text = draft.value().trimmed();
    if (text.isEmpty() || m_sending)
        return;
    m_sending = true;
    m_error = std::nullopt;
    m_scope.launch(post(text), [this](const QString& failure) {
        m_error = failure;
        m_sending = false;
    });
}

Task<> ChatFeed::poll()
{
    // Who the user is is asked once. An agent's thread is half the user's own messages, which would start on the
    // wrong side, so it asks before its first load; the workspace's thread asks after it.
    const bool first = m_loadsStarted == 0;
    if (m_agent && first)
        m_me = co_await m_scope(m_cloud.viewer());
    co_await m_scope(load());
    if (!m_agent && first)
        m_me = co_await m_scope(m_cloud.viewer());
}

Task<> ChatFeed::load()
{
    const auto workspace = m_cloud.workspaceID();
    const int number = ++m_loadsStarted;
    try {
        const auto messages = co_await m_scope(m_agent ? m_cloud.conversation(*m_agent) : m_cloud.chat());
        // A slow poll must not take away the post that a later load has shown.
        if (workspace != m_cloud.workspaceID() || number < m_loadShown)
            co_return;
        m_loadShown = number;
        m_messages = messages;
        // What an agent refuses, such as being tagged, doesn't pass with time.
        if (!m_agent)
            m_error = std::nullopt;
        m_loaded = true;
    } catch (const Failure& failure) {
        // Once the thread is on screen, a missed reload is tried again in a moment. An agent's thread tells only
        // of its posts.
        if (!m_agent && !m_loaded)
            m_error = describe(failure);
    }
}

Task<> ChatFeed::post(QString text)
{
    co_await m_scope(m_agent ? m_cloud.message(*m_agent, text) : m_cloud.post(text));
    draft = QString();
    co_await m_scope(load());
    m_sending = false;
}

} // namespace lumvane
