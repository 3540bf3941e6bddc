#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A message of the workspace chat.
struct ChatMessage {
    struct Mention {
        QString type; // "human" or "agent"
        Uuid id;
        LUMVANE_RECORD(Mention, type, id)
    };

    Uuid id;
    QString senderType; // "human", "agent" or "leader"
    Uuid senderId;
    QString senderName;
    QString kind;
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
        return (senderType == "agent" && senderId == agent) || tags({"agent", agent});
    }
};

} // namespace lumvane::cloud
