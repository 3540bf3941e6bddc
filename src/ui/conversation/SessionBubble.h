#pragma once

#include "ui/conversation/ConversationLines.h"
#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// One line of a session's conversation, with its time, its sender, and what can still be done with its message.
class SessionBubble : public View {
public:
    struct Item {
        ConversationLines::Line line;
        bool waiting = false; // its recipient has not taken the message
        bool offersSendThere = false;

        QString id() const { return line.id; }
        bool operator==(const Item&) const = default;
    };

    SessionBubble(cloud::CloudStore& cloud, const Live<Item>& item, const ConversationEnvironment& environment,
                  const Action& unsend, const Action& sendThere);
};

} // namespace lumvane
