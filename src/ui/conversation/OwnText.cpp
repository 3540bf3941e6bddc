#include "ui/conversation/OwnText.h"

#include "ui/kit/OwnMessage.h"
#include "ui/kit/Text.h"

namespace lumvane {

OwnText::OwnText(cloud::CloudStore& cloud, const Value<QString>& text, int inset)
    : m_inset(inset)
{
    Text& words = make<Text>(text, TextStyle::message).lineSpacing(4).selectable().padding(14, 9);
    Column{make<OwnMessage>(cloud, true, words)}.alignRight().attachTo(this);
    fillWidth().padding(inset, 0, 0, 0);
}

void OwnText::resizeEvent(QResizeEvent*)
{
    constexpr int narrowColumn = 420;
    padding(width() < narrowColumn ? std::min(m_inset, 40) : m_inset, 0, 0, 0);
}

} // namespace lumvane
