#pragma once

#include "ui/kit/Text.h"

namespace lumvane {

// A quiet line in the middle of a conversation: a time, or a word about the conversation itself.
class ChatNote : public Text {
public:
    explicit ChatNote(const Value<QString>& text)
        : Text(text, TextStyle::detail)
    {
        centered().fillWidth().padding(0, Space::items);
    }
};

} // namespace lumvane
