#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// Who writes a message of the workspace chat, or is mentioned in one.
enum class ChatParty { human, agent, leader };
LUMVANE_ENUM(ChatParty, human, agent, leader)

// What a message is. The status events are shown folded, one line each; a kind not listed here is a message.
enum class ChatKind { message, help, blocked, started, progress, completed, review, joined, left };
LUMVANE_ENUM(ChatKind, message, help, blocked, started, progress, completed, review, joined, left)

// A message of the workspace chat.
struct ChatMessage {
    struct Mention {
        Word<ChatParty> type; // a human or an agent
        Uuid id;
        LUMVANE_RECORD(Mention, type, id)
    };

    Uuid id;
    Word<ChatParty> senderType;
    Uuid senderId;
    QString senderName;
    Word<ChatKind> kind;
    QString body;
    QDateTime createdAt;
    std::optional<QList<Mention>> mentions;
    std::optional<QString> goalTitle;
    std::optional<QString> spriteSeed;
    std::optional<QString> runtime;
    LUMVANE_RECORD(ChatMessage, id, senderType, senderId, senderName, kind, body, createdAt, mentions, goalTitle,
                   spriteSeed, runtime)

    bool tags(const Mention& party) const { return mentions && mentions->contains(party); }
    bool involves(const Uuid& agent) const
    {
        return (senderType == ChatParty::agent && senderId == agent) || tags({ChatParty::agent, agent});
    }
};

} // namespace lumvane::cloud
