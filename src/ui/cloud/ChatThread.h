#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class ChatFeed;

// The messages of a feed, kept at the newest, above the field in which the user writes to it.
class ChatThread : public View {
public:
    struct Words {
        Value<QString> empty; // in place of the messages
        Value<QString> prompt; // in the field
        Value<QString> hint; // below it
        bool spinsUntilLoaded = true; // else `empty` stands there from the start
    };

    ChatThread(ChatFeed& feed, const Words& words);

private:
    Child messages(const Words& words);
    Child composer(const Words& words);

    ChatFeed& m_feed;
};

} // namespace lumvane
