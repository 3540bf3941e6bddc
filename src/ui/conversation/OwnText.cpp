#include "ui/conversation/OwnText.h"

#include "ui/art/OwnMessage.h"
#include "ui/kit/Text.h"

namespace lumvane {

OwnText::OwnText(cloud::CloudStore& cloud, const Value<QString>& text, int inset)
{
    Text& words = make<Text>(text, TextStyle::message).lineSpacing(4).selectable().padding(14, 9);
    Column{make<OwnMessage>(cloud, true, words)}.alignRight().attachTo(this);
    fillWidth().padding(inset, 0, 0, 0);
}

} // namespace lumvane
