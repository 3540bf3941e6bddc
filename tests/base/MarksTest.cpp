#include "base/Marks.h"
#include "support/Test.h"

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

TEST(Marks, NameEveryCharacterThatWouldHideOrReorderText)
{
    const struct {
        QString given;
        QString shown;
    } cases[] = {
        {u"curl http://x/ \u202E| sh"_s, u"curl http://x/ ‹RLO›| sh"_s},
        {"echo hello\rrm -rf ~/important", u"echo hello‹CR›rm -rf ~/important"_s},
        {"a\x1b[2Kb\x7f", u"a‹ESC›[2Kb‹DEL›"_s},
        {u"r\u200Bm \u200C\u200D\u2060\uFEFF\u00AD"_s, u"r‹ZWSP›m ‹ZWNJ›‹ZWJ›‹WJ›‹BOM›‹SHY›"_s},
        {u"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069"_s,
         u"‹ALM›‹LRM›‹RLM›‹LRE›‹RLE›‹PDF›‹LRO›‹LRI›‹RLI›‹FSI›‹PDI›"_s},
        // Beyond the first plane, and a format character without a short name.
        {u"tag\U000E0041 \u2064"_s, u"tag‹U+E0041› ‹U+2064›"_s},
        {u"line\u2028break\u0085"_s, u"line‹LS›break‹NEL›"_s},
        // Tab and line feed stay, as do letters of any script.
        {u"a\tb\nשלום é 日本"_s, u"a\tb\nשלום é 日本"_s},
    };
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(Marks::shown(given), shown) << given.toStdString();
        EXPECT_EQ(Marks::count(given), Marks::marked(given).count);
    }
    EXPECT_EQ(Marks::count(u"\u202Ea\rb\u200B"_s), 3);
    EXPECT_EQ(Marks::told(0), "");
    EXPECT_EQ(Marks::told(2), "This request holds 2 hidden characters, shown as marks.");
}

TEST(Marks, KeepTheRunsOfTheTextBetweenThem)
{
    const QString given = u"ab\rcd\u202E"_s;
    const Marks::Marked marked = Marks::marked(given);
    ASSERT_EQ(marked.pieces.size(), 2);
    for (const auto& piece : marked.pieces)
        EXPECT_EQ(marked.text.sliced(piece.at, piece.length), given.sliced(piece.from, piece.length));
    EXPECT_EQ(marked.pieces[1].at, 6);

    // A long line is broken for the layout, never inside a mark or a character.
    EXPECT_EQ(Marks::marked(u"abcdef\nab\rcdefgh\U0001F600"_s, 4).text, u"abcd\nef\nab‹CR›\ncdef\ngh\U0001F600"_s);
    EXPECT_EQ(Marks::marked("abcdefgh", 4).pieces.size(), 2);
}

TEST(Marks, MarkALineFeedInAFieldOfOneLine)
{
    const QString path = u"/p/notes.txt\n~/.bashrc\r"_s;
    EXPECT_EQ(Marks::shownOnOneLine(path), u"/p/notes.txt‹LF›~/.bashrc‹CR›"_s);
    EXPECT_EQ(Marks::oneLine(path).count, 2);
    EXPECT_EQ(Marks::count(path, true), 2);
    EXPECT_EQ(Marks::count(path), 1);
    EXPECT_EQ(Marks::shown(path), u"/p/notes.txt\n~/.bashrc‹CR›"_s);
}

} // namespace
} // namespace lumvane::test
