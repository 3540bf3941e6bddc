#include "ui/conversation/MarkdownView.h"

#include "base/Format.h"
#include "base/Lists.h"
#include "base/Strings.h"
#include "core/conversation/Markdown.h"
#include "ui/conversation/MarkdownLink.h"
#include "ui/conversation/TableBlock.h"
#include "ui/kit/Kit.h"
#include "ui/visuals/CodeBlock.h"
#include "ui/visuals/DiagramView.h"
#include "ui/visuals/FileCard.h"

#include <QTimer>

namespace lumvane {
namespace {

using Block = MarkdownBlock;

constexpr int bodySize = 14;
constexpr int indentPerLevel = 22;
// Each block makes widgets of its own, which take their time: so many are made in a turn of the event loop.
constexpr qsizetype blocksAtOnce = 25;
constexpr qsizetype mostBlocks = 400;

int gapAbove(const QList<Block>& blocks, qsizetype index)
{
    if (index == 0)
        return 0;
    if (blocks[index].as<Block::Heading>())
        return 18;
    return blocks[index].marker && blocks[index - 1].depth > 0 ? 5 : 10;
}

// Wide enough that the markers of items 9 and 10 end at the same place.
constexpr int markerWidth = 18;

// Of a long message only a head is parsed and laid out, with the count of the characters that it leaves out.
std::pair<QList<Block>, qsizetype> headOf(const QString& message)
{
    for (qsizetype lines = Text::mostShown;;) {
        // A line cut here ends in "…", which must still fit the text that shows it, or that text cuts it again.
        const Strings::Head head = Strings::head(message, Text::mostShown, lines, Text::widestLine - 1);
        QList<Block> blocks = Markdown::blocks(head.text);
        lines = std::min(lines, head.text.count(u'\n') + 1);
        if (blocks.size() <= mostBlocks || lines <= 1)
            return {blocks, head.left};
        lines = std::max<qsizetype>(lines * mostBlocks / blocks.size(), 1);
    }
}

int headingSize(int level)
{
    return bodySize + (level == 1 ? 6 : level == 2 ? 3 : 1);
}

QList<Span> spansOf(const StyledText& text)
{
    return Lists::mapped(text.spans, [](const StyledText::Span& span) {
        const StyledText::Style& style = span.style;
        return Span{span.text, style.strong, style.emphasis, style.code, style.strikethrough, style.link.value_or("")};
    });
}

Qt::Alignment alignmentOf(MarkdownTable::Side side)
{
    using enum MarkdownTable::Side;
    return side == center ? Qt::AlignHCenter : side == trailing ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

struct MarkdownView::Placed {
    qsizetype index = 0;
    int gap = 0;
    Block block;

    // What a row's content is built for. The rest of a row follows its block as it changes.
    QString shape() const
    {
        const auto* heading = block.as<Block::Heading>();
        return QString::number(block.kind.index()) + u' ' + QString::number(heading ? heading->level : 0);
    }

    // Of another kind, an empty one: a row's old content may read once more before it makes way for the new.
    template <class Content>
    Content as() const
    {
        const auto* content = std::get_if<Content>(&block.kind);
        return content ? *content : Content();
    }

    bool operator==(const Placed&) const = default;
};

MarkdownView::MarkdownView(const Value<QString>& markdown, ConversationEnvironment environment)
    : m_environment(std::move(environment))
{
    // A row belongs to its place in the list, so that what a block shows, its selection or a "Copied", stays there.
    auto* rows = new KeyedList<Placed>(&Placed::index, [this](Live<Placed> placed) { return row(placed); });
    const Live<qsizetype> left;
    setContent(this,
               Column{
                   rows,
                   Row{
                       make<Text>([left] { return Format::plural(left(), "more character") + " not shown"; },
                                  TextStyle::caption),
                       make<Button>("Copy all", [markdown] { Clipboard::copy(markdown()); })
                           .link()
                           .fontSize(TextStyle::fine.size),
                   }
                       .spacing(Space::parts)
                       .visibleWhen([left] { return left() > 0; }),
               }
                   .spacing(Space::rows));
    struct Blocks {
        QList<Placed> placed;
        qsizetype built = 0; // those that have their rows
    };
    const auto blocks = std::make_shared<Blocks>();
    auto* nextBlocks = new QTimer(this);
    nextBlocks->setSingleShot(true);
    const auto build = [rows, blocks, nextBlocks](qsizetype count) {
        blocks->built = std::min(count, blocks->placed.size());
        rows->setItems(blocks->placed.mid(0, blocks->built));
        if (blocks->built < blocks->placed.size())
            nextBlocks->start(0);
    };
    nextBlocks->callOnTimeout(this, [build, blocks] { build(blocks->built + blocksAtOnce); });
    m_place = [blocks, build, left](const Head& parsed) {
        const auto& [head, leftOut] = parsed;
        blocks->placed.clear();
        for (qsizetype index = 0; index < head.size(); ++index)
            blocks->placed.append({index, gapAbove(head, index), head[index]});
        build(std::max(blocks->built, blocksAtOnce));
        left.set(leftOut);
    };
    // What the view is built with shows at once; what streams in afterwards is parsed on a worker.
    m_place(headOf(markdown()));
    onChange(this, markdown, [this](const QString& text) { parse(text); });
}

void MarkdownView::parse(const QString& text)
{
    if (m_parsing) {
        m_waiting = text;
        return;
    }
    m_parsing = true;
    const auto next = [this] {
        m_parsing = false;
        if (const std::optional<QString> waiting = std::exchange(m_waiting, std::nullopt))
            parse(*waiting);
    };
    m_parses.run(
        background([text] { return headOf(text); }),
        [this, next](const Head& head) {
            m_place(head);
            next();
        },
        [next](const QString&) { next(); });
}

Child MarkdownView::row(const Live<Placed>& placed)
{
    const auto listed = [placed] { return placed->block.depth > 0; };
    const auto quoted = [placed] { return placed->block.quoted; };
    Text& marker = make<Text>([placed] { return placed->block.marker.value_or(""); }, TextStyle::message)
                       .muted()
                       .equalDigits()
                       .alignRight();
    marker.lines(1).minWidth(markerWidth).rigid().visibleWhen(listed);
    // Of a block that isn't text, the first line of text in it: a code block's label, a table's header.
    const Stack line =
        Row{marker,
            make<Switcher>(placed.of(&Placed::shape), [this, placed](const QString&) { return content(placed); })}
            .spacing(Space::parts)
            .alignBaseline();
    View* bar = make<View>().fixedWidth(3).fillHeight().capsule(Theme::line).visibleWhen(quoted);
    const Layers quote = Layers(line).over(bar, Qt::AlignLeft);
    View* inner = line.widget();
    QWidget* outer = quote.widget();
    Value<Placed>(placed).follow(outer, [inner, outer](const Placed& now) {
        const int indent = std::max(now.block.depth - 1, 0) * indentPerLevel;
        inner->setContentsMargins((now.block.quoted ? 14 : 0) + indent, 0, 0, 0);
        outer->setContentsMargins(0, now.gap, 0, 0);
    });
    return outer;
}

Child MarkdownView::content(const Live<Placed>& placed)
{
    const Block block = placed->block;
    if (block.as<StyledText>())
        return words(placed.of(&Placed::as<StyledText>), bodySize);
    if (const auto* heading = block.as<Block::Heading>())
        return words([placed] { return placed->as<Block::Heading>().text; }, headingSize(heading->level)).semibold();
    if (block.as<Block::Code>())
        return code(placed.of(&Placed::as<Block::Code>));
    if (block.as<MarkdownTable>())
        return make<Switcher>(placed.of(&Placed::as<MarkdownTable>), [this](const auto& now) { return table(now); });
    if (block.as<Block::Image>())
        return make<Switcher>(placed.of(&Placed::as<Block::Image>), [this](const auto& now) { return image(now); });
    return Column{make<Divider>()}.padding(0, Space::beside);
}

Text& MarkdownView::words(const Value<StyledText>& text, int size)
{
    return make<Text>(TextStyle::message)
        .fontSize(size)
        .lineSpacing(4)
        .selectable()
        .spans([text] { return spansOf(text()); })
        .onLink([this](const QString& address) { launch(MarkdownLink::open(address, m_environment.sessionFolder())); });
}

Child MarkdownView::code(const Value<Block::Code>& block)
{
    const auto source = [block] { return block().code; };
    return make<Switcher>([block] { return block().language.value_or(""); },
                          [this, source](const QString& language) -> Child {
                              if (language == u"mermaid")
                                  return make<DiagramView>(source, m_environment);
                              return make<CodeBlock>(language, source);
                          });
}

Child MarkdownView::table(const MarkdownTable& table)
{
    if (table.sides.isEmpty())
        return nullptr;
    auto* grid = new TableBlock(Lists::mapped(table.sides, alignmentOf));
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        for (qsizetype column = 0; column < table.sides.size(); ++column) {
            Text& cell = words(table.rows[row].value(column), bodySize - 1).lineSpacing(3);
            if (table.sides[column] == MarkdownTable::Side::center)
                cell.centered();
            else if (table.sides[column] == MarkdownTable::Side::trailing)
                cell.alignRight();
            grid->addCell(cell.weight(row == 0 ? QFont::DemiBold : QFont::Normal).padding(0, Space::barInset));
        }
    }
    return make<ScrollArea>(grid).horizontal();
}

Child MarkdownView::image(const Block::Image& image)
{
    if (const std::optional<QString> path = MarkdownLink::path(image.address, m_environment.sessionFolder()))
        return make<FileCard>(*path, image.alt, m_environment);
    StyledText link;
    link.append(image.alt.isEmpty() ? image.address : image.alt, {.link = image.address});
    return words(link, bodySize);
}

} // namespace lumvane
