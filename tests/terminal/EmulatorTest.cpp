#include "Snapshot.h"

#include <gtest/gtest.h>

namespace lumvane::terminal {
namespace {

struct ScreenCase {
    const char* name;
    std::string output;
    std::string text; // history and screen of a terminal of 10 by 4
};

const std::string fourRows = "1\r\n2\r\n3\r\n4";

const ScreenCase screenCases[] = {
    {"wraps late", "0123456789\r\nab", "0123456789\nab"},
    {"wraps", "0123456789ab", "0123456789\nab"},
    {"no wrap", "\033[?7l0123456789ab", "012345678b"},
    {"erase keeps a full row", "0123456789\033[Ka", "0123456789\na"},
    {"wide wraps whole", "012345678漢", "012345678\n漢"},
    {"half a wide character", "漢字\033[2Gx\033[3Gy", " xy"},
    {"insert pushes a wide character off", "01234567漢\r\033[@", " 01234567"},
    {"delete inside a wide character", "a漢b\033[3G\033[P", "a b"},
    {"invalid bytes", "a\xff\xe2\x82z\xed\xa0\x80", "a\ufffd\ufffdz\ufffd"},
    {"moves", "\033[2;3Ha\033[Ab\033[2Bc\033[4Dd\033[99;99He", "   b\n  a\n d  c\n         e"},
    {"erase in line", "abcdef\033[3G\033[1K\033[5G\033[K", "   d"},
    {"erase below", fourRows + "\033[2;2H\033[J", "1\n2"},
    {"erase above", fourRows + "\033[2;1H\033[1J", "\n\n3\n4"},
    {"erase characters", "abcdef\033[2G\033[2X", "a  def"},
    {"insert mode", "abc\r\033[4hxy", "xyabc"},
    {"insert and delete rows", fourRows + "\033[2H\033[2L\033[H\033[M", "\n\n2"},
    {"history", fourRows + "\r\n5", "1\n2\n3\n4\n5"},
    {"erase history", fourRows + "\r\n5\033[3J", "2\n3\n4\n5"},
    {"inner region", fourRows + "\033[2;3r\033[3H\nx", "1\n3\nx\n4"},
    {"top region feeds history", fourRows + "\033[1;2r\033[2H\nx", "1\n2\nx\n3\n4"},
    {"reverse index", fourRows + "\033[H\033Mx", "x\n1\n2\n3"},
    {"origin", "\033[2;3r\033[?6h\033[9;2Hx", "\n\n x"},
    {"tabs", "a\tb\r\n\033[3g\033[4G\033H\r\tc\td\033[Ze", "a       b\n   e     d"},
    {"line drawing", "\033(0lqk\033(Bq\033)0\x0ex\x0fx", "┌─┐q│x"},
    {"alternate screen", "ab\033[?1049h" + fourRows + "\r\n5", "2\n3\n4\n5"},
    {"back from it", "ab\033[?1049h" + fourRows + "\033[?1049lc", "abc"},
    {"saved cursor", "a\0337\033[3;3H\033[>1u\033[?ux\0338b", "ab\n\n  x"},
    {"unknown sequences", "a\033P+q54\033\\\033_G\033\\\033]1337;x\a\033[1;2$z\033#3b", "ab"},
    {"too many parameters", "a\033[" + std::string(200, ';') + "Hb", "ab"},
    {"cancelled",
     "a\033[3\x18"
     "b\033]0;x\x1a"
     "c",
     "abc"},
    {"reset", fourRows + "\r\n5\033[?1049h\033(0\033cq", "q"},
    {"saved titles", "\033[22t\033]2;one\a\033[22t\033]2;two\a\033[22tab\033[23tc\033[23t", "abc"},
};

TEST(Emulator, DrawsTheSameInAnyChunkingAndAfterAReplayAtAnyByte)
{
    for (const auto& [name, output, text] : screenCases) {
        SCOPED_TRACE(name);
        Emulator whole(10, 4);
        whole.feed(output);
        EXPECT_EQ(whole.text(100), text);

        Emulator bytewise(10, 4);
        for (std::size_t cut = 0; cut < output.size(); ++cut) {
            bytewise.feed(output.substr(cut, 1));
            Emulator viewer(10, 4);
            viewer.feed("left over\033[22t\033[?1049h\033]2;");
            viewer.feed(bytewise.replay());
            viewer.feed(output.substr(cut + 1));
            ASSERT_EQ(snapshot(viewer), snapshot(whole)) << "replayed after byte " << cut;
        }
        EXPECT_EQ(snapshot(bytewise), snapshot(whole));
    }
}

TEST(Emulator, RepeatsOnlyACharacterThatWasJustWritten)
{
    Emulator emulator(10, 4);
    emulator.feed("\033[5ba\033[3b\r\n\033[3b");
    EXPECT_EQ(emulator.text(), "aaaa");
}

TEST(Emulator, KeepsAClusterInOneCellOnScreenAndInHistory)
{
    const std::pair<std::string, int> clusters[] = {
        {"e\u0301", 1}, {"漢", 2}, {"❤", 1}, {"❤\ufe0f", 2}, {"👩🏽\u200d💻", 2}, {"🇩🇪", 2}, {"1\ufe0f\u20e3", 2}};
    for (const auto& [cluster, width] : clusters) {
        Emulator emulator(10, 1);
        emulator.feed(cluster + cluster);
        EXPECT_EQ(emulator.cursor().column, 2 * width) << cluster;
        emulator.feed("\r\n" + cluster);
        EXPECT_EQ(emulator.line(0).text(width, width + 1), cluster);
        EXPECT_EQ(emulator.line(1).text(0, 1), cluster);
    }
}

TEST(Emulator, ReadsColoursAndAttributes)
{
    const auto bits = [](auto... attributes) { return (static_cast<std::uint32_t>(attributes) | ...); };
    using enum Attribute;
    const std::pair<std::string, Style> cases[] = {
        {"31;102", {Color::indexed(1), Color::indexed(10)}},
        {"38;5;200;48;2;1;2;3;1", {Color::indexed(200), Color::rgb(1, 2, 3), bits(bold)}},
        {"38:2::1:2:3;48:2:4:5:6", {Color::rgb(1, 2, 3), Color::rgb(4, 5, 6)}},
        {"38:5:9;3", {Color::indexed(9), {}, bits(italic)}},
        {"1;2;7;9;22", {{}, {}, bits(reverse, strike)}},
        {"4:3;58;2;1;2;3", {{}, {}, bits(underline)}},
        {"4;4:0;31;39;38;2;1", {}},
        {"1;31;;2", {{}, {}, bits(faint)}},
        {">4;2", {}},
    };
    for (const auto& [parameters, style] : cases) {
        Emulator emulator(10, 1);
        emulator.feed("\033[" + parameters + "mx\r\n");
        EXPECT_EQ(emulator.line(0).at(0).style, style) << parameters;
        EXPECT_EQ(emulator.line(1).at(9).style, Style{.background = style.background}) << parameters;
    }
}

TEST(Emulator, AnswersQueriesButNotItsOwnAnswers)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\033[2;3H\033[6n", "\033[2;3R"},
        {"\033[2;3r\033[?6h\033[?6n", "\033[?1;1R"},
        {"\033[c\033[>c", "\033[?62;22c\033[>1;10;0c"},
        {"\033[?62;22c\033[>1;10;0c", ""},
        {"\033[?2004h\033[?2004$p\033[?2026$p\033[?77$p", "\033[?2004;1$y\033[?2026;2$y\033[?77;0$y"},
        {"\033]11;?\a", "\033]11;rgb:0b0b/0d0d/1010\a"},
        {"\033]10;#ff8000\a\033]10;?\033\\", "\033]10;rgb:ffff/8080/0000\033\\"},
        {"\033]7501;?\033\\", "\033]7501;?\033\\"},
        {"\033]52;c;?\a", ""},
    };
    for (const auto& [query, answer] : cases) {
        std::string replies;
        Emulator(10, 4, {.reply = [&](std::string_view bytes) { replies += bytes; }}).feed(query);
        EXPECT_EQ(replies, answer);
    }
}

TEST(Emulator, ReportsTitleStatusAndClipboard)
{
    std::vector<std::string> calls;
    const auto record = [&](std::string kind) {
        return [&, kind](std::string_view text) { calls.push_back(kind + std::string(text)); };
    };
    Emulator emulator(10, 4, {.title = record("title "), .status = record("status "), .clipboard = record("copy ")});
    emulator.feed("\033]0;a;b\a\033]2;a;b\a\033[22t\033]2;\xff\a\033[23t");
    emulator.feed("\033]7501;state=idle:app=x\033\\\033]52;c;aGk=\a\033]52;c;a*\a\033]52;c;\a");
    emulator.feed("\033]2;" + std::string(2 << 20, 'x') + "\aok");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"title a;b", "title \ufffd", "title a;b", "status state=idle:app=x", "copy hi",
                                        "copy "}));
    EXPECT_EQ(emulator.text(), "ok");
}

// A tool draws the placeholder of its empty input line faint; what is typed there is not.
TEST(Emulator, ReadsFaintTextAsBlanksWhenAsked)
{
    Emulator emulator(20, 2);
    emulator.feed("\033[1m›\033[22m \033[2mAsk 漢字\033[22m\r\n› typed");
    EXPECT_EQ(emulator.text(), "› Ask 漢字\n› typed");
    EXPECT_EQ(emulator.text(0, false), "›\n› typed");
}

TEST(Emulator, ReplaysModesStylesAndLinksAndResetsThem)
{
    Emulator emulator(10, 2);
    emulator.feed("\033]8;id=1;https://a.example/?x;y\a\033[1;44mlink\033[m!\033]8;;\a wrapped\r\n\r\n\033]2;title\a");
    EXPECT_EQ(emulator.link(emulator.line(0).at(4).style.link), "https://a.example/?x;y");
    emulator.feed("\033[?1;1002;1004;1006;2004;1049h\033[?25l\033[5 q\033]11;#010203\avim");
    EXPECT_EQ(emulator.modes().cursorShape, CursorShape::bar);
    EXPECT_EQ(emulator.modes().mouseTracking, MouseTracking::drags);

    Emulator viewer(10, 2);
    viewer.feed(emulator.replay());
    EXPECT_EQ(snapshot(viewer), snapshot(emulator));
    EXPECT_EQ(viewer.modes(), emulator.modes());
    EXPECT_TRUE(viewer.line(0).wrapped);

    viewer.feed(emulator.replay(1));
    EXPECT_EQ(viewer.screenTop() - viewer.firstLine(), 1);
    viewer.feed("\033c");
    EXPECT_EQ(snapshot(viewer), snapshot(Emulator(10, 2)));
    EXPECT_EQ(viewer.modes(), Modes{});
}

TEST(Emulator, LinesKeepTheirNumbersWhileTheHistoryOverflows)
{
    Emulator emulator(10, 2, {}, 5);
    for (int i = 0; i < 20; ++i)
        emulator.feed(std::to_string(i) + "\r\n");
    EXPECT_EQ(emulator.firstLine(), 14);
    EXPECT_EQ(emulator.line(14).text(0, 10), "14");
    EXPECT_EQ(emulator.line(13).size(), 0);
    EXPECT_EQ(emulator.text(1), "18\n19");
}

TEST(Emulator, WrapsAnewOnResizeAndKeepsTheCursorWithItsText)
{
    Emulator emulator(10, 3);
    emulator.feed("old\r\nabcde漢字fghij\r\n$ xy\033[D");
    const std::string before = snapshot(emulator);
    emulator.resize(6, 3);
    EXPECT_EQ(emulator.text(100), "old\nabcde\n漢字fg\nhij\n$ xy");
    EXPECT_EQ(emulator.cursor(), (Cursor{2, 3}));
    emulator.resize(10, 3);
    EXPECT_EQ(snapshot(emulator), before);

    emulator.feed("\033[?1049hfull screen");
    emulator.resize(20, 5);
    emulator.feed("\033[?1049l!");
    EXPECT_EQ(emulator.text(), "old\nabcde漢字fghij\n$ x!");
}

TEST(Emulator, ACursorAloneOnAWrappedRowStaysThereWhenTheHeightChanges)
{
    Emulator emulator(4, 3);
    emulator.feed("$ ab \r\033[K");
    emulator.resize(4, 5);
    EXPECT_EQ(emulator.cursor(), (Cursor{1, 0}));
}

TEST(Emulator, AChangeOfHeightAloneKeepsEveryRowAndTakesRowsBackFromTheHistory)
{
    Emulator emulator(10, 4);
    std::string lines;
    for (int i = 0; i < 50; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    emulator.feed(lines + std::string(35, 'x') + "\r\n$ ab");
    const std::string before = snapshot(emulator);
    const std::string all = emulator.text(1000);
    const auto lastRows = [&](int rows) {
        std::string tail = all;
        for (int row = 0; row < rows; ++row)
            tail = tail.substr(0, tail.rfind('\n'));
        return all.substr(tail.size() + 1);
    };
    for (const int rows : {2, 7, 1, 9}) {
        emulator.resize(10, rows);
        EXPECT_EQ(emulator.text(1000), all) << rows;
        EXPECT_EQ(emulator.text(), lastRows(rows)) << rows;
        EXPECT_EQ(emulator.cursor(), (Cursor{rows - 1, 4})) << rows;
    }
    emulator.resize(10, 4);
    EXPECT_EQ(snapshot(emulator), before);
}

TEST(Emulator, AClearedScreenStaysClearWhenItGrows)
{
    Emulator emulator(10, 3);
    emulator.feed(fourRows + "\033[H\033[2J$");
    emulator.resize(12, 6);
    EXPECT_EQ(emulator.text(), "$");
    EXPECT_EQ(emulator.text(100), "1\n$");
}

TEST(Emulator, CopiesASelectionWithWrappedRowsJoined)
{
    Emulator emulator(6, 2);
    emulator.feed("漢ab  cd\r\nef  \r\ngh");
    EXPECT_EQ(emulator.textBetween({0, 1}, {3, 1}), "漢ab  cd\nef\ng");
    EXPECT_EQ(emulator.textBetween({-5, 3}, {0, 3}), "漢a");
    EXPECT_EQ(emulator.textBetween({3, 0}, {99, 0}), "gh");
}

TEST(Emulator, DamagesOnlyTheRowsThatChange)
{
    Emulator emulator(10, 4);
    EXPECT_TRUE(emulator.takeDamage().renumbered);
    const std::pair<std::string, std::vector<int>> steps[] = {
        {"\033[3;3H\033[1m", {}},
        {"x\033[Hy", {0, 2}},
        {"\033[2;3r\033[S\033[r", {1, 2}},
        {"\033[4H\n", {0, 1, 2, 3}},
    };
    for (const auto& [output, rows] : steps) {
        emulator.feed(output);
        const Damage damage = emulator.takeDamage();
        EXPECT_EQ(damage.rows, rows);
        EXPECT_FALSE(damage.renumbered);
    }
}

} // namespace
} // namespace lumvane::terminal
