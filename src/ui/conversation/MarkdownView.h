#pragma once

#include "core/conversation/MarkdownBlock.h"
#include "ui/conversation/ConversationEnvironment.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class Text;

// An agent's Markdown as selectable text, code and tables. It fetches nothing, and as the text grows it keeps the
// blocks that it has, with their selection.
class MarkdownView : public View {
public:
    explicit MarkdownView(const Value<QString>& markdown, ConversationEnvironment environment = {});

private:
    struct Placed;

    Child row(const Live<Placed>& placed);
    Child content(const Live<Placed>& placed);
    Text& words(const Value<StyledText>& text, int size);
    Child code(const Value<MarkdownBlock::Code>& block);
    Child table(const MarkdownTable& table);
    Child image(const MarkdownBlock::Image& image);

    ConversationEnvironment m_environment;
};

} // namespace lumvane
