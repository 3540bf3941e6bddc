#pragma once

#include "core/cloud/ChatMessage.h"

namespace lumvane::cloud {

// A message with its place in the chat: its side, and where its sender's run of messages starts and ends.
struct ChatRow {
    ChatMessage message;
    bool mine = false;
    bool right = false;
    bool startsGroup = false;
    bool endsGroup = false;
    bool tagsMe = false;
    std::optional<QString> goal;

    bool operator==(const ChatRow&) const = default;
    friend size_t qHash(const ChatRow& row, size_t seed = 0)
    {
        return RecordHash::of(
            std::tie(row.message, row.mine, row.right, row.startsGroup, row.endsGroup, row.tagsMe, row.goal), seed);
    }

    // `messages` come oldest first; `shared` is true in a group chat.
    static QList<ChatRow> rows(const QList<ChatMessage>& messages, const std::optional<Uuid>& me, bool shared);

    Uuid id() const { return message.id; }

    // The kinds of status event, which are shown as one compact line each and join no group.
    static const QSet<ChatKind>& foldedKinds();
    bool folded() const;
};

} // namespace lumvane::cloud
