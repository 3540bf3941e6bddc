/*
 * Checks that a Word keeps the text it was read from even when its enum has no such value, so that
 * a record is written back unchanged.
 */
#include "base/Word.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

enum class Weather { sunny, new_ };
// new is a C++ keyword, hence the underscore, which the text form drops.
LUMVANE_ENUM(Weather, sunny, new_)

struct Report {
    Word<Weather> weather;
    std::optional<Word<Weather>> later;
    LUMVANE_RECORD(Report, weather, later)
};

TEST(Word, KeepsTheWordsAsTheyCame)
{
    // The keys stand in alphabetical order because QJsonObject sorts them, and the written text
    // must equal the given one. Case counts, so "Sunny" is unknown.
    const struct {
        QByteArray text;
        std::optional<Weather> known;
    } cases[] = {
        {R"({"weather":"sunny"})", Weather::sunny},
        {R"({"weather":"new"})", Weather::new_},
        {R"({"later":"sunny","weather":"hail"})", std::nullopt},
        {R"({"weather":"Sunny"})", std::nullopt},
        {R"({"weather":""})", std::nullopt},
    };
    for (const auto& [text, known] : cases) {
        const auto report = Json::read<Report>(text);
        EXPECT_EQ(report.weather.known(), known) << text.constData();
        EXPECT_EQ(Json::compact(Json::encode(report)), text);
    }
    EXPECT_EQ(failureOf([] { Json::read<Report>(R"({"weather":1})"); }), R"(The field "weather" is not text.)");
}

TEST(Word, ComparesAsItsEnum)
{
    const Word<Weather> fresh = Weather::new_;
    EXPECT_EQ(fresh.text(), "new");
    EXPECT_TRUE(fresh == Weather::new_);
    EXPECT_TRUE(fresh != Weather::sunny);
    EXPECT_EQ(fresh, Word<Weather>("new"));
    // An unknown word equals no enum value, and two unknown ones differ by their text.
    EXPECT_TRUE(Word<Weather>("hail") != Weather::sunny);
    EXPECT_NE(Word<Weather>("hail"), Word<Weather>("snow"));
    EXPECT_FALSE(Word<Weather>() == Weather::sunny);
}

} // namespace
} // namespace lumvane::test
