#pragma once

#include "base/TaskScope.h"
#include "core/conversation/MarkdownBlock.h"
#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

class Text;

// An agent's Markdown as selectable text, code and tables. It fetches nothing, and as the text grows it keeps the
// blocks that it has, with their selection.
class MarkdownView : public View {
public:
    explicit MarkdownView(const Value<QString>& markdown, ConversationEnvironment environment = {});

private:
    struct Placed;
    // The blocks of a message's head, and how many of its characters that leaves out.
    using Head = std::pair<QList<MarkdownBlock>, qsizetype>;

    // One parse runs at a time, so none can overwrite a newer one; of the texts that come meanwhile only the newest
    // waits for its turn.
    void parse(const QString& text);

    Child row(const Live<Placed>& placed);
    Child content(const Live<Placed>& placed);
    Text& words(const Value<StyledText>& text, int size);
    Child code(const Value<MarkdownBlock::Code>& block);
    Child table(const MarkdownTable& table);
    Child image(const MarkdownBlock::Image& image);

    ConversationEnvironment m_environment;
    std::function<void(const Head&)> m_place;
    bool m_parsing = false;
    std::optional<QString> m_waiting;
    TaskScope m_parses;
};

} // namespace lumvane
