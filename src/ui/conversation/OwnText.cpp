#include "ui/conversation/OwnText.h"

#include "ui/art/OwnMessage.h"
#include "ui/kit/Text.h"

namespace lumvane {

// Above and below the words in their bubble.
constexpr int bubbleInset = 9;

OwnText::OwnText(cloud::CloudStore& cloud, const Value<QString>& text, int inset)
{
    Text& words = make<Text>(text, TextStyle::message).lineSpacing(4).selectable().padding(Space::block, bubbleInset);
    Column{make<OwnMessage>(cloud, true, words)}.alignRight().attachTo(this);
    fillWidth().padding(inset, 0, 0, 0);
}

} // namespace lumvane
