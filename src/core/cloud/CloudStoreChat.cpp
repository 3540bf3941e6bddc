/*
 * Reads and writes a workspace's chat, and asks the site for a suggested next prompt. Reading goes
 * through backend calls on m_db.rpc, while posts and the prompt request go to site paths through
 * m_db.site. Both ways of posting end in postTo; message first looks up the agent's handle, so it
 * makes two requests. Without a workspace, the reads give an empty result instead of an error.
 */
#include "core/cloud/CloudStore.h"

#include "base/Lists.h"
#include "core/cloud/ChatMessage.h"
#include "core/cloud/ChatRoom.h"
#include "core/cloud/ChatViewer.h"
#include "core/cloud/Config.h"
#include "core/cloud/SupabaseClient.h"

namespace lumvane::cloud {
namespace {

constexpr int messagesPerPage = 200;

struct Posted {
    Uuid id;
    LUMVANE_RECORD(Posted, id)
};

struct Reply {
    std::optional<QString> prompt;
    LUMVANE_RECORD(Reply, prompt)
};

} // namespace

Task<QList<ChatMessage>> CloudStore::chat()
{
    const auto workspace = workspaceID();
    if (!workspace)
        co_return QList<ChatMessage>();
    const QJsonObject parameters{
        {"p_workspace", workspace->upper()}, {"p_after", QJsonValue()}, {"p_limit", messagesPerPage}};
    // Sorted here by creation time, oldest first, so callers don't depend on the order of the
    // backend's reply.
    co_return Lists::sorted(
        co_await m_db.rpc<QList<ChatMessage>>("workspace_chat", parameters),
        [](const ChatMessage& left, const ChatMessage& right) { return left.createdAt < right.createdAt; });
}

Task<QList<ChatMessage>> CloudStore::conversation(CloudAgent agent)
{
    // Cut out of what chat() fetches, so the messages asked for with that one limit are all it can
    // draw on.
    co_return Lists::filtered(co_await chat(), [&](const ChatMessage& message) { return message.involves(agent.id); });
}

Task<> CloudStore::post(QString text)
{
    co_await postTo(chosen(workspaceID()), text);
}

Task<> CloudStore::message(CloudAgent agent, QString text)
{
    const Uuid workspace = chosen(workspaceID());
    const QJsonObject parameters{{"p_workspace", workspace.upper()}, {"p_goal", QJsonValue()}};
    // Agents are tagged by their handle in this workspace, which is neither the id nor the name.
    // With the handle "ada", the text "hi" is posted as "@ada hi".
    const auto handle = (co_await m_scope(m_db.rpc<ChatRoom>("chat_room", parameters))).handle(agent.id);
    if (!handle) {
        throw APIError(400,
                       agent.name + " can't be tagged in this workspace's chat. Add it to the chat on "
                           + Config::siteName() + " first.");
    }
    co_await postTo(workspace, '@' + *handle + ' ' + text);
}

Task<> CloudStore::postTo(Uuid workspace, QString text)
{
    // The message id is made anew in each call, so posting the same text twice sends two different
    // ids.
    const QJsonObject body{
        {"workspace", workspace.lower()}, {"body", text}, {"client_message_id", Uuid::random().lower()}};
    co_await m_db.site<Posted>("api/app/town/messages", body);
}

Task<std::optional<Uuid>> CloudStore::viewer()
{
    const auto workspace = workspaceID();
    if (!workspace)
        co_return std::nullopt;
    const QJsonObject parameters{{"p_workspace", workspace->upper()}};
    const auto reply = co_await m_scope(attempt(m_db.rpc<std::optional<ChatViewer>>("town_viewer", parameters)));
    // Flattens two layers: no reply at all and a reply without a viewer both end as no viewer.
    const auto me = reply.value_or(std::nullopt);
    if (!me)
        co_return std::nullopt;
    // A reply without a seed leaves the one remembered earlier in place.
    if (me->spriteSeed)
        m_mySpriteSeed = me->spriteSeed;
    co_return me->memberId;
}

Task<std::optional<QString>> CloudStore::nextPrompt(QString tool, QList<NextPrompt::Turn> turns)
{
    if (!signedIn())
        throw APIError(401, "Sign in first.");
    const auto reply = co_await m_db.site<Reply>("api/app/next-prompt", NextPrompt::body(tool, turns));
    co_return NextPrompt::tidy(reply.prompt);
}

} // namespace lumvane::cloud
