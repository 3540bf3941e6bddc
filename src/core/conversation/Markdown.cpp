#include "core/conversation/Markdown.h"

#include "base/Regex.h"
#include "core/conversation/MarkdownCost.h"

#include <cmark-gfm-core-extensions.h>

#include <array>
#include <mutex>
#include <span>

namespace lumvane::Markdown {
namespace {

template <auto release>
struct Releaser {
    void operator()(auto* object) const { release(object); }
};

using Document = std::unique_ptr<cmark_node, Releaser<cmark_node_free>>;

Document parse(const QByteArray& text)
{
    // Registering is not thread-safe; the initialisation of a static is.
    static const auto extensions = [] {
        cmark_gfm_core_extensions_ensure_registered();
        return std::array{cmark_find_syntax_extension("table"), cmark_find_syntax_extension("strikethrough"),
                          cmark_find_syntax_extension("autolink")};
    }();
    // The library keeps its extensions' special characters in a global table while it parses.
    static std::mutex parsing;
    const std::scoped_lock lock(parsing);

    // Agents write "~" for "about" and for the home folder, so only two of them strike text out.
    const std::unique_ptr<cmark_parser, Releaser<cmark_parser_free>> parser(
        cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE));
    for (cmark_syntax_extension* extension : extensions)
        cmark_parser_attach_syntax_extension(parser.get(), extension);
    cmark_parser_feed(parser.get(), text.constData(), size_t(text.size()));
    return Document(cmark_parser_finish(parser.get()));
}

// Calls `visit(node, entering)` for `root` and all beneath it, without recursion. Leaves are only entered; a visit
// that returns false on entering has dealt with the whole node.
void walk(cmark_node* root, auto visit)
{
    const std::unique_ptr<cmark_iter, Releaser<cmark_iter_free>> iterator(cmark_iter_new(root));
    for (cmark_event_type event; (event = cmark_iter_next(iterator.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iterator.get());
        const bool entering = event == CMARK_EVENT_ENTER;
        if (!visit(node, entering) && entering)
            cmark_iter_reset(iterator.get(), node, CMARK_EVENT_EXIT);
    }
}

// The extensions' node types get their numbers at run time.
bool isNamed(cmark_node* node, const char* type)
{
    return qstrcmp(cmark_node_get_type_string(node), type) == 0;
}

QString literal(cmark_node* node)
{
    return QString::fromUtf8(cmark_node_get_literal(node));
}

QString linesOf(cmark_node* block)
{
    const QString text = literal(block);
    return text.endsWith(u'\n') ? text.chopped(1) : text;
}

// A tag such as <branch> is kept: it is more likely a placeholder than HTML.
bool isBreak(cmark_node* node)
{
    static const Regex breakTag(R"(\A<br[\s/>])", Regex::CaseInsensitiveOption);
    const cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK
        || (type == CMARK_NODE_HTML_INLINE && breakTag.foundIn(literal(node)));
}

// A block of nothing but break tags, which show as nothing.
bool isBreaksOnly(cmark_node* block)
{
    static const Regex breakTags(R"(\A(?:\s*<br(?:[\s/][^>]*)?>)+\s*\z)", Regex::CaseInsensitiveOption);
    return breakTags.foundIn(literal(block));
}

// Gathers the text of the inline nodes that it is shown.
class InlineReader {
public:
    void visit(cmark_node* node, bool entering)
    {
        if (isBreak(node))
            m_text.append("\n", {});
        else if (cmark_node_get_literal(node))
            m_text.append(literal(node), styleOf(node));
        else if (entering)
            m_styles.append(styleOf(node));
        else
            m_styles.removeLast();
    }

    StyledText take() { return std::exchange(m_text, {}); }

private:
    StyledText::Style styleOf(cmark_node* node) const
    {
        const cmark_node_type type = cmark_node_get_type(node);
        StyledText::Style style = m_styles.last();
        style.emphasis |= type == CMARK_NODE_EMPH;
        style.strong |= type == CMARK_NODE_STRONG;
        style.code |= type == CMARK_NODE_CODE;
        style.strikethrough |= isNamed(node, "strikethrough");
        if (type == CMARK_NODE_LINK)
            style.link = QString::fromUtf8(cmark_node_get_url(node));
        return style;
    }

    QList<StyledText::Style> m_styles{StyledText::Style()};
    StyledText m_text;
};

StyledText textOf(cmark_node* parent)
{
    InlineReader reader;
    walk(parent, [&](cmark_node* node, bool entering) {
        reader.visit(node, entering);
        return true;
    });
    return reader.take();
}

MarkdownBlock::Code codeOf(cmark_node* block)
{
    const QString language = QString::fromUtf8(cmark_node_get_fence_info(block)).simplified().section(u' ', 0, 0);
    return {language.isEmpty() ? std::nullopt : std::optional(language), linesOf(block)};
}

MarkdownTable tableOf(cmark_node* node)
{
    using enum MarkdownTable::Side;
    MarkdownTable table;
    for (const uint8_t side :
         std::span(cmark_gfm_extensions_get_table_alignments(node), cmark_gfm_extensions_get_table_columns(node)))
        table.sides.append(side == 'c' ? center : side == 'r' ? trailing : leading);
    for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
        auto& cells = table.rows.emplaceBack();
        for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell))
            cells.append(textOf(cell));
        cells.resize(table.sides.size());
    }
    return table;
}

// Flattens the tree: lists and quotes become the depth, marker and flag of the blocks inside them.
class BlockReader {
public:
    static QList<MarkdownBlock> read(cmark_node* document)
    {
        BlockReader reader;
        walk(document, [&](cmark_node* node, bool entering) { return reader.visit(node, entering); });
        return reader.m_blocks;
    }

private:
    bool visit(cmark_node* node, bool entering)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_DOCUMENT:
            return true;
        case CMARK_NODE_BLOCK_QUOTE:
            m_quotes += entering ? 1 : -1;
            return true;
        case CMARK_NODE_LIST:
            if (entering)
                m_ordinals.append(cmark_node_get_list_start(node));
            else
                m_ordinals.removeLast();
            return true;
        case CMARK_NODE_ITEM:
            m_marker = entering ? std::optional(nextMarker(cmark_node_parent(node))) : std::nullopt;
            return true;
        default:
            addContent(node);
            return false;
        }
    }

    QString nextMarker(cmark_node* list)
    {
        if (cmark_node_get_list_type(list) != CMARK_ORDERED_LIST)
            return "•";
        return QString::number(m_ordinals.last()++) + u'.';
    }

    void addContent(cmark_node* node)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_HEADING:
            return add(MarkdownBlock::Heading{cmark_node_get_heading_level(node), textOf(node)});
        case CMARK_NODE_CODE_BLOCK:
            return add(codeOf(node));
        case CMARK_NODE_THEMATIC_BREAK:
            return add(MarkdownBlock::Rule{});
        case CMARK_NODE_HTML_BLOCK:
            if (!isBreaksOnly(node))
                addText(StyledText::unstyled(linesOf(node)));
            return;
        default:
            return isNamed(node, "table") ? add(tableOf(node)) : addParagraph(node);
        }
    }

    void addParagraph(cmark_node* paragraph)
    {
        InlineReader reader;
        walk(paragraph, [&](cmark_node* node, bool entering) {
            if (cmark_node_get_type(node) != CMARK_NODE_IMAGE) {
                reader.visit(node, entering);
                return true;
            }
            addText(reader.take());
            add(MarkdownBlock::Image{QString::fromUtf8(cmark_node_get_url(node)), textOf(node).plain()});
            return false;
        });
        addText(reader.take());
    }

    void addText(const StyledText& text)
    {
        if (std::ranges::any_of(text.spans, [](const auto& span) { return !span.text.trimmed().isEmpty(); }))
            add(text);
    }

    void add(MarkdownBlock::Kind kind)
    {
        m_blocks.append({std::move(kind), int(m_ordinals.size()), std::exchange(m_marker, {}), m_quotes > 0});
    }

    QList<MarkdownBlock> m_blocks;
    QList<qint64> m_ordinals; // of the next item of each open list
    std::optional<QString> m_marker; // waits for its item's first block
    int m_quotes = 0;
};

} // namespace

QList<MarkdownBlock> blocks(const QString& message)
{
    // Lines such as ::git-commit{cwd="…"} are meant for the agent's own application. A line ends at any line break.
    static const Regex directive(R"((*ANY)^::[a-z-]+\{.*\}\s*$\n?)", Regex::MultilineOption);
    const QString text = QString(message).remove(directive);
    const QByteArray source = text.toUtf8();
    if (!MarkdownCost::affordable(source))
        return {{StyledText::unstyled(text)}};
    return BlockReader::read(parse(source).get());
}

} // namespace lumvane::Markdown
