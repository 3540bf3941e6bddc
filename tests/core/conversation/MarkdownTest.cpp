/*
 * Parses Markdown messages into blocks and compares them as short strings. The outline overloads
 * turn the content of a block into text, and read() puts depth, quote mark and list marker in
 * front, so a whole message can be expected as a list of strings. Two tests check structure and
 * inline styles that way. The last two set messages that must come back as one unstyled block
 * against messages that are merely big and must still be parsed.
 */
#include "core/conversation/Markdown.h"

#include "base/Lists.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// "plain {bi:bold and italic} {->address:link}"
QString outline(const StyledText& text)
{
    QString result;
    for (const auto& [words, style] : text.spans) {
        // The marks come in the fixed order b, i, c, s and then the link, so each combination of
        // styles has one spelling: bold italic text is "{bi:...}", never "{ib:...}".
        const QString marks = QString(style.strong ? "b" : "") + (style.emphasis ? "i" : "") + (style.code ? "c" : "")
            + (style.strikethrough ? "s" : "") + (style.link ? QString("->" + *style.link) : QString());
        result += marks.isEmpty() ? words : QString(u'{' + marks + u':' + words + u'}');
    }
    return result;
}

QString outline(const MarkdownBlock::Heading& heading)
{
    return u'h' + QString::number(heading.level) + u' ' + outline(heading.text);
}

QString outline(const MarkdownBlock::Code& code)
{
    return "code(" + code.language.value_or("none") + ") " + code.code;
}

QString outline(const MarkdownBlock::Image& image)
{
    return "image(" + image.address + ") " + image.alt;
}

QString outline(MarkdownBlock::Rule)
{
    return "rule";
}

QString outline(const MarkdownTable& table)
{
    QString result = "table ";
    // The side's number is used as an index into "lcr", so the enum has to keep left, centre and
    // right at 0, 1 and 2. A column without colons shows as "l".
    for (const auto side : table.sides)
        result += "lcr"[int(side)];
    // An empty cell leaves just its bar. A row of two cells under four columns therefore ends in
    // "||", which shows that short rows are filled up.
    for (const auto& row : table.rows)
        result += u' ' + Lists::mapped(row, [](const StyledText& cell) { return outline(cell); }).join(u'|');
    return result;
}

// A dot for each level of depth, ">" in a quote, the marker, the content.
QStringList read(const QString& message)
{
    return Lists::mapped(Markdown::blocks(message), [](const MarkdownBlock& block) -> QString {
        return QString(block.depth, u'.') + (block.quoted ? ">" : "") + block.marker.value_or("")
            + std::visit([](const auto& content) { return outline(content); }, block.kind);
    });
}

TEST(Markdown, FlattensAMessageIntoBlocks)
{
    // An image in the heading shrinks to its alt text, but in a list item it becomes a block and
    // splits the text around it; the piece after it has no marker. The double quote gives one ">"
    // and adds no depth. The fifth cell of the last table row is dropped, "- -" keeps one marker
    // at depth 2, and the bare "-" gives no block. The fenced code loses its last line feed and
    // keeps the blank line before it.
    EXPECT_THAT(read(R"(## Plan ![icon](i.png)

3. first
   - inner ![shot](<my shot.png>) after

   again

   > > deep
4. | a | b | c | d |
   |:--|:-:|--:|---|
   | 1 | `x\|y` |
   | 1 | 2 | 3 | 4 | 5 |

- - only inner

  later
-

```cpp title=x
  int *a*;

```

    indented

---
![one](1.png)
![](2.png)
)"),
                ElementsAre("h2 Plan icon", ".3.first", "..•inner ", "..image(my shot.png) shot", ".. after", ".again",
                            ".>deep", ".4.table lcrl a|b|c|d 1|{c:x|y}|| 1|2|3|4", "..•only inner", ".later",
                            "code(cpp)   int *a*;\n", "code(none) indented", "rule", "image(1.png) one",
                            "image(2.png) "));
}

TEST(Markdown, StylesTextAndDropsDirectives)
{
    // A directive between two lines also separates them into two blocks. A name with a capital, a
    // space before the colons or no name at all leaves the line as text. Single tildes stay as
    // typed, so home paths aren't struck through. An image inside a link inside emphasis makes
    // three blocks, and the text after it keeps both italics and link.
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"::git-commit{cwd=\"/x\"}\n\n\nSaid", {"Said"}},
        {"Said\r::git-commit{cwd=\"/x\"}\rMore", {"Said", "More"}},
        {"::a{x}\u2028b}", {"\u2028b}"}},
        {"::Upper{a}\n ::blank{a}\n::{a}", {"::Upper{a}\n::blank{a}\n::{a}"}},
        {"**a *b* `c`** ~~d~~ ~/x and ~/y~", {"{b:a }{bi:b}{b: }{bc:c} {s:d} ~/x and ~/y~"}},
        {"a\nb  \nc<BR/>d<br>e", {"a\nb\nc\nd\ne"}},
        {"git checkout <branch> <b>now</b> &amp; é", {"git checkout <branch> <b>now</b> & é"}},
        {"<div>\n*x*\n</div>\n", {"<div>\n*x*\n</div>"}},
        {"a\n\n<br>\n\n<BR />\n<br/>\n\nb\n\n<br><b>c</b>", {"a", "b", "\n<b>c</b>"}},
        {"[**f**](</a b/ü.cpp:12>) [g](a%20b)", {"{b->/a b/ü.cpp:12:f} {->a%20b:g}"}},
        {"see https://example.com/a.", {"see {->https://example.com/a:https://example.com/a}."}},
        {"*a [![b](i.png) c](to)*", {"{i:a }", "image(i.png) b", "{i->to: c}"}},
        {"Sizes:\na|b\n-|-\n1|2\n\nc|d\n-|-", {"Sizes:", "table ll a|b 1|2", "table ll c|d"}},
        {"```\nstill streaming", {"code(none) still streaming"}},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(read(message), expected) << message;
}

QString times(const QString& text, qsizetype count)
{
    return text.repeated(count);
}

TEST(Markdown, ShowsWhatWouldStallTheParserAsItStands)
{
    // Each message repeats a construct until the work multiplies. The third is a table of 5,000
    // columns with 20,000 rows of one cell, which would be filled up to 100 million cells; in the
    // last, 50,000 references share an address of 100,000 characters.
    const QString messages[] = {
        times(">", 50'000) + times("x\n", 50'000),
        times("- ", 50'000) + "x" + times("\n", 50'000),
        times("a|", 5'000) + "\n" + times("-|", 5'000) + times("\na", 20'000),
        "a|b\n-|-\n" + times("a|", 100'000),
        times("a\r-|-\r", 20'000),
        times("www._", 50'000),
        times("a <?\n", 100'000),
        "http://a.b/" + times(")", 200'000),
        "[a]: " + times("x", 100'000) + "\n\n" + times("[a] ", 50'000),
    };
    // The whole message has to come back character for character in a single block, so nothing the
    // person could read is lost.
    for (const QString& message : messages)
        EXPECT_TRUE(Markdown::blocks(message) == QList<MarkdownBlock>{{StyledText::unstyled(message)}})
            << message.left(20);
}

TEST(Markdown, ParsesWhatIsMerelyLargeOrDeep)
{
    // The header counts as a row and the line of dashes doesn't: 20,000 + 1.
    const auto table = Markdown::blocks("a|b|c\n-|-|-\n" + times("|1|[two](x)|3|\n", 20'000));
    EXPECT_EQ(table.at(0).as<MarkdownTable>()->rows.size(), 20'001);
    EXPECT_EQ(Markdown::blocks(times("> - ", 50) + "x").at(0).depth, 50);
    EXPECT_THAT(read(times("*", 40'000) + "x" + times("*", 40'000)), ElementsAre("{b:x}"));
    // The piece has 24 characters, so this is one line of 72,000. The fence is never closed, so
    // the 900 dashes after it belong to the code as well.
    const QString minified = times(R"({"a":[1,2],"b":"f(x);"},)", 3'000);
    EXPECT_TRUE(Markdown::blocks("```\n" + minified + "\n" + times("-", 900)).at(0).as<MarkdownBlock::Code>());
}

} // namespace
} // namespace lumvane::test
