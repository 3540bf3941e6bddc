/*
 * Checks the text helpers of the base folder, mostly with tables of inputs and expected results
 * that a loop runs through one function. The cases sit at the edges: characters made of several
 * code points, odd white space, rounding limits, unclosed quotes and values that must be refused.
 * One test changes the process-wide default locale and puts it back at its end.
 */
#include "base/Dates.h"
#include "base/Format.h"
#include "base/Lines.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "base/Url.h"
#include "base/Uuid.h"
#include "support/Test.h"

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

TEST(Strings, CutsBetweenPerceivedCharacters)
{
    // Three characters to a reader: e with a combining accent, a family of three emoji held
    // together by joiners, and x.
    const QString text = "e\u0301👨‍👩‍👧x";
    EXPECT_EQ(Strings::count(text), 3);
    EXPECT_EQ(Strings::prefix(text, 1), "e\u0301");
    EXPECT_EQ(Strings::suffix(text, 2), "👨‍👩‍👧x");
    // The ellipsis comes on top of the limit, and only where something was cut, as the next line
    // shows.
    EXPECT_EQ(Strings::truncated(text, 2), "e\u0301👨‍👩‍👧…");
    EXPECT_EQ(Strings::truncated(text, 3), text);

    // Of a long text only the start is read, also where a character runs on past where most would end.
    const QString marks = "a" + QString(10, QChar(0x0301));
    // The a and its ten marks are eleven UTF-16 units but one character, so a fixed number of
    // units per character would cut into it.
    EXPECT_EQ(Strings::prefix(marks + "b" + QString(1'000, u'x'), 1), marks);
    EXPECT_EQ(Strings::prefix(QString("👨‍👩‍👧").repeated(50) + QString(1'000, u'x'), 3),
              QString("👨‍👩‍👧").repeated(3));
}

TEST(Strings, AHeadKeepsWhatFitsAndCountsWhatItLeavesOut)
{
    struct Case {
        QString text;
        qsizetype window, lines, widest;
        QString head;
        qsizetype left;
    };
    // Lengths are in UTF-16 units: with a widest of 3 the second emoji would end at unit 4, so it
    // goes whole and counts as 2. A line cut for its width gets an ellipsis, while a cut by the
    // window or the number of lines gets none. The window case leaves 11 - 4 = 7 units, line break
    // included, but the break after the last kept line isn't counted, so "a\nb\nc" leaves 1.
    const Case cases[]{
        {"one\ntwo\n", 100, 100, 100, "one\ntwo\n", 0},
        {"abcdef\ngh", 100, 100, 3, "abc…\ngh", 3},
        {"a\nb\nc", 100, 2, 100, "a\nb", 1},
        {"abcdefgh\nij", 4, 100, 100, "abcd", 7},
        {"😀😀", 100, 100, 3, "😀…", 2},
    };
    for (const Case& given : cases) {
        const Strings::Head head = Strings::head(given.text, given.window, given.lines, given.widest);
        EXPECT_EQ(std::pair(head.text, head.left), std::pair(given.head, given.left)) << given.text;
    }
}

TEST(Strings, OrdersNamesAndVersions)
{
    QStringList names{"Bob", "file10", "ada", "Émile", "file2"};
    std::ranges::sort(names, Strings::naturallyBefore);
    // Case doesn't matter, É sorts as an E, and digits compare as numbers, so 2 comes before 10.
    EXPECT_EQ(names, (QStringList{"ada", "Bob", "Émile", "file2", "file10"}));
    EXPECT_LT(Strings::compareNumerically(u"1.2.9", u"1.2.10"), 0);
    EXPECT_LT(Strings::compareNumerically(u"1.2.10", u"1.2.10-1"), 0);

    names = {"beta", "Alpha", "v9", "ada", "v10"};
    std::ranges::stable_sort(
        names, [](const QString& left, const QString& right) { return Strings::compareLocalized(left, right) < 0; });
    // Digits compare one by one here, which puts v10 before v9.
    EXPECT_EQ(names, (QStringList{"ada", "Alpha", "beta", "v10", "v9"}));
    EXPECT_EQ(Strings::compareLocalized("Alpha", "alpha"), 0);

    // By code point: U+1D400 after U+FF71, though its first UTF-16 unit is lower.
    names = {"b\U0001D400", "b\uFF71", "b", "B", "b\uD7FF", "b\U0001D400a"};
    std::ranges::sort(names, Strings::plainlyBefore);
    EXPECT_EQ(names, (QStringList{"B", "b", "b\uD7FF", "b\uFF71", "b\U0001D400", "b\U0001D400a"}));
    // A sort needs a strict order: nothing may come before its equal.
    EXPECT_FALSE(Strings::plainlyBefore(u"b", u"b"));
}

TEST(Strings, ReadsADecimalOnlyWhenItIsWrittenWholeAndAlone)
{
    // Empty braces mean no value. 1e400 is beyond the range of a double and is refused rather than
    // read as infinity. A point needs a digit on at least one side.
    const std::pair<QString, std::optional<double>> cases[] = {
        {"12.5", 12.5}, {"-3", -3},    {"+.5", 0.5},  {"1e3", 1000}, {"7.", 7},
        {" 12.5", {}},  {"12.5 ", {}}, {"12.5%", {}}, {"-", {}},     {".", {}},
        {"", {}},       {"1e400", {}}, {"0x10", {}},  {"1,5", {}},   {"nan", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Strings::decimal(text), value) << text.toStdString();
}

TEST(Lines, TrimHorizontalWhiteSpaceOrOnlySpacesAndTabs)
{
    const QString text = u"\u00a0\t a\u2003b \u3000\n"_s;
    // The final line break isn't horizontal white space, so it shields the spaces before it from
    // trimming. Without it, as in the next check, they go too.
    EXPECT_EQ(Lines::trimmed(text), u"a\u2003b \u3000\n"_s);
    EXPECT_EQ(Lines::trimmed(u"\u00a0\t a\u2003b \u3000"_s), u"a\u2003b"_s);
    EXPECT_EQ(Lines::trimmedOfSpacesAndTabs(u"\u00a0\t a b \t"_s), u"\u00a0\t a b"_s);
    EXPECT_EQ(Lines::trimmedOfSpacesAndTabs(" \t a\u00a0 \t"), u"a\u00a0"_s);
}

TEST(Lines, TheLastFilledLineIsTheLastWithMoreThanSpacesAndTabs)
{
    // The line comes back trimmed. A no-break space counts as filling a line, and U+2028 doesn't
    // end one.
    const std::pair<QString, QString> cases[] = {
        {"one\n two \n \t\n\n", "two"},
        {u"one\n\u00a0\n"_s, u"\u00a0"_s},
        {u"one\u2028two"_s, u"one\u2028two"_s},
        {" \t\n\n", ""},
    };
    for (const auto& [text, last] : cases)
        EXPECT_EQ(Lines::lastFilled(text), last) << text.toStdString();
}

TEST(Strings, ANameToTypeIsOneQuotedLineThatNoToolReadsAsACommand)
{
    // A run of breaks, controls and spaces becomes one space, and none is left at the ends: in the
    // fourth name the escape goes, the return becomes a space, and the bell with the direction
    // mark becomes another. Double quotes turn single so that they can't close the outer pair.
    // Text stops at 60 characters plus an ellipsis, one letter keeps at most 15 marks, and a name
    // with nothing visible gives no quotes at all.
    const std::pair<QString, QString> names[] = {
        {"!touch ~/pwned #", R"("!touch ~/pwned #")"},
        {"/clear", R"("/clear")"},
        {"alpha\n/clear\r\n", R"("alpha /clear")"},
        {"\x1b[2K\rBash\a\u202Eelif\u200B", R"("[2K Bash elif")"},
        {"say \"hi\" and \u2028 run", R"("say 'hi' and run")"},
        {"e\u0301\U0001F600", "\"e\u0301\U0001F600\""},
        {QString(70, u'x'), '"' + QString(60, u'x') + "…\""},
        {"\n\u200E\t ", ""},
        {u'a' + QString(10'000, u'\u0301') + u'b', "\"a" + QString(15, u'\u0301') + "b\""},
        {"\U0001F3F4\U000E0067\U000E0062\U000E007F!", "\"\U0001F3F4!\""},
    };
    for (const auto& [name, typed] : names)
        EXPECT_EQ(Strings::typedName(name), typed) << name;
}

TEST(Format, ElapsedTimeIsWholeMinutesAndSeconds)
{
    // Negative time shows as zero, fractions are cut and not rounded, and minutes run on past the
    // hour: 3725 = 62 * 60 + 5.
    for (const auto& [seconds, text] : {std::pair(-3.0, "0:00"), {59.9, "0:59"}, {3725, "62:05"}})
        EXPECT_EQ(Format::elapsed(seconds), text);
}

TEST(Format, WordsSizesAndTimes)
{
    // Units step by 1000. 999,900 bytes would round to 1000 KB, so it moves up to 1 MB.
    const std::pair<qint64, QString> sizes[] = {
        {1, "1 byte"}, {12'400, "12 KB"}, {999'900, "1 MB"}, {3'440'000, "3.4 MB"}, {1'250'000'000, "1.25 GB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(Format::fileSize(bytes), text);

    const QDateTime now = *Dates::parseISO("2026-01-02T15:04:05Z");
    EXPECT_EQ(Format::dayAndTime(now), "Jan 2, 2026 at 3:04 PM");
    EXPECT_EQ(Format::relative(now.addSecs(300), now), "in 5 minutes");
    EXPECT_EQ(Format::relative(now.addDays(-1), now, Format::Relative::named), "yesterday");
}

TEST(Format, PutsPercentsAndDatesInTheLocalesOrder)
{
    const QLocale before;
    // Without a time zone this is local time, so it reads 15:07 wherever the test runs.
    const QDateTime date(QDate(2026, 3, 5), QTime(15, 7));
    for (const auto& [locale, percent, day, earlier, weekday, weeks, yesterday] :
         QList<std::tuple<QLocale, QString, QString, QString, QString, QString, QString>>{
             {QLocale(QLocale::English, QLocale::UnitedStates), "25%", "Mar 5, 3:07\u202FPM", "Mar 5, 2026 at 3:07 PM",
              "Thu, Mar 5", "3 weeks ago", "yesterday"},
             {QLocale(QLocale::German, QLocale::Germany), "25\u00A0%", "5. März, 15:07", "5. März 2026 um 15:07",
              "Do., 5. März", "vor 3 Wochen", "gestern"},
             {QLocale(QLocale::Turkish, QLocale::Turkey), "%25", "5 Mar 15:07", "5 Mar 2026 15:07", "5 Mart Per",
              "3 hafta önce", "dün"},
             {QLocale(QLocale::Japanese, QLocale::Japan), "25%", "3月5日 15:07", "2026年3月5日 15:07", "3月5日(木)",
              "3 週間前", "昨日"},
         }) {
        QLocale::setDefault(locale);
        EXPECT_EQ(Format::percent(0.254), percent) << locale.name();
        // The platform's words for a time that has passed, named where the locale has a name for it.
        EXPECT_EQ(Format::relative(date.addDays(-21), date, Format::Relative::named), weeks) << locale.name();
        EXPECT_EQ(Format::relative(date.addDays(-1), date, Format::Relative::named), yesterday) << locale.name();
        EXPECT_EQ(Format::monthDayAndTime(date), day) << locale.name();
        EXPECT_EQ(Format::dayAndTime(date), earlier) << locale.name();
        EXPECT_EQ(Format::weekdayAndDay(date), weekday) << locale.name();
    }
    // The default locale belongs to the whole process, so later tests would otherwise get Japanese
    // wording.
    QLocale::setDefault(before);
}

TEST(Url, QueriesSurviveARoundTrip)
{
    // The percent sign itself is encoded, %41 becoming %2541, or it would come back as the letter
    // A. A bare plus could be read as a space.
    const QUrl url = Url::withQuery(Url::appending(QUrl("https://a.test"), "b c"), {{"q", "1+1=%41 &"}});
    EXPECT_EQ(url.toEncoded(), "https://a.test/b%20c?q=1%2B1%3D%2541%20%26");
    EXPECT_EQ(Url::queryValue(url, "q"), "1+1=%41 &");
    EXPECT_EQ(Url::encodedButLetters("/home/é 7/日本-x"), "%2Fhome%2Fé%207%2F日本-x");
}

TEST(Uuid, TakesOnlyThePlainForm)
{
    const Uuid id = Uuid::random();
    EXPECT_EQ(Uuid::parse(id.upper()), id);
    // The line break at the end is worth its own case, since a pattern's $ can match before it.
    for (const QString& text : QStringList{id.lower() + "x", id.lower() + "\n", "{" + id.lower() + "}"})
        EXPECT_FALSE(Uuid::parse(text));
}

TEST(ShellWords, SplitsLikeAShell)
{
    // Unlike in a POSIX shell, a backslash inside double quotes drops out before a plain letter
    // too, so "a\b" gives ab. One at the very end stays, an unclosed quote runs to the end, and a
    // no-break space parts words. A quote with a combining accent is a different character and
    // opens nothing.
    const std::pair<QString, QStringList> cases[] = {
        {" \t", {}},
        {R"(  claude  -p "fix the tests" )", {"claude", "-p", "fix the tests"}},
        {R"('a\b' "a\b" "\"" a\ b c\)", {R"(a\b)", "ab", "\"", "a b", "c\\"}},
        {R"("" a""b "open text)", {"", "ab", "open text"}},
        {"a\u00A0b '", {"a", "b", ""}},
        {"\"\u0301a b", {"\"\u0301a", "b"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(ShellWords::words(line), words) << line;
}

TEST(ShellWords, QuotesOnlyWhatNeedsIt)
{
    // A single quote can't stand inside single quotes, so the word closes them, adds an escaped
    // one and opens them again.
    const std::pair<QString, QString> cases[] = {
        {"/a/b-c_d.é", "/a/b-c_d.é"}, {"", "''"}, {"$x", "'$x'"}, {"it's", R"('it'\''s')"}, {"a\n", "'a\n'"}};
    for (const auto& [word, quoted] : cases)
        EXPECT_EQ(ShellWords::quote(word), quoted);
}

TEST(ShellWords, NamesTheProgram)
{
    // A bare env and the assignments after it are skipped, but env given by its path counts as the
    // program. 1X=2 is no assignment, because a variable's name can't start with a digit.
    EXPECT_EQ(ShellWords::programName({"env", "FOO=bar", "/usr/local/bin/claude", "--resume"}), "claude");
    EXPECT_EQ(ShellWords::programName({"/usr/bin/env", "claude"}), "env");
    EXPECT_EQ(ShellWords::programName({"/opt/tool/"}), "tool");
    EXPECT_EQ(ShellWords::programName({"1X=2"}), "1X=2");
    EXPECT_EQ(ShellWords::programName({"env", "A=1"}), std::nullopt);
}

} // namespace
} // namespace lumvane::test
