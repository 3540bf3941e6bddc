/*
 * Checks that JSON text is read into typed records and written back in the expected form, and that
 * input which doesn't fit fails with a sentence naming the field. Json::read fills the nested
 * records Whole and Part, and Json::encode turns them into a value that compact or pretty prints.
 * A style given to read and encode decides how keys and dates are spelled.
 */
#include "base/Json.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// The underscore only keeps clear of the C++ keyword: in JSON the value is plain "default".
enum class Mood { calm, default_ };
LUMVANE_ENUM(Mood, calm, default_)

struct Part {
    qint64 size = 0;
    std::optional<Mood> mood;
    LUMVANE_RECORD(Part, size, mood)
};

// A field that isn't optional, such as name, must be present; an optional one may be left out, and
// an empty one isn't written.
struct Whole {
    QString name;
    std::optional<double> load1M;
    std::optional<QDateTime> lastSeenAt;
    QList<Part> parts;
    std::optional<QMap<QString, QString>> labels;
    LUMVANE_RECORD(Whole, name, load1M, lastSeenAt, parts, labels)
};

TEST(Json, ReadsSnakeCaseRecordsAndLeavesMapKeysAlone)
{
    const auto whole =
        Json::read<Whole>(R"({"name": "a", "load_1m": 0.5, "last_seen_at": "2026-01-02T03:04:05.9999+01:00",
        "parts": [{"size": 9007199254740993, "mood": "default"}, {"size": 2.0, "mood": null}],
        "labels": {"a_b": "c"}, "unknown": 1})",
                          Json::snakeCase);
    EXPECT_EQ(whole.load1M, 0.5);
    // The offset is taken off, 03:04 at +01:00 being 02:04 UTC, and the fraction is cut to
    // milliseconds, not rounded: .9999 gives 999.
    EXPECT_EQ(whole.lastSeenAt, QDateTime(QDate(2026, 1, 2), QTime(2, 4, 5, 999), Qt::UTC));
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the number
    // mustn't pass through one. 2.0 still counts as whole.
    EXPECT_EQ(whole.parts, (QList<Part>{{9007199254740993, Mood::default_}, {2, std::nullopt}}));
    EXPECT_EQ(whole.labels->keys(), QStringList{"a_b"});
}

TEST(Json, ErrorsNameTheField)
{
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"parts": []})", R"(The field "name" is missing.)"},
        {R"({"name": 1, "parts": []})", R"(The field "name" is not text.)"},
        {R"({"name": "", "parts": [{"size": 1}, {"size": 1.5}]})",
         R"(The field "parts[1].size" is not a whole number.)"},
        {R"({"name": "", "parts": [], "labels": {"k": 1}})", R"(The field "labels.k" is not text.)"},
        {R"({"name": "", "parts": [], "lastSeenAt": "2026-01-02T03:04:05"})",
         R"(The field "lastSeenAt" is not a date.)"},
        {"[]", "The data is not an object."},
        {R"({"name": )", "The data is not JSON."},
    };
    // Without a style, keys are expected as the fields are declared, hence lastSeenAt.
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(failureOf([&] { Json::read<Whole>(text); }), sentence);
}

TEST(Json, WritesWhatItReads)
{
    const Json::Style style{Json::Style::Keys::snakeCase, Json::Style::Dates::secondsSince2001};
    const Whole whole{"a/b", {}, QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC), {{1, Mood::calm}}, {}};
    const QJsonValue encoded = Json::encode(whole, style);
    EXPECT_EQ(Json::compact(encoded), R"({"last_seen_at":60,"name":"a/b","parts":[{"mood":"calm","size":1}]})");
    EXPECT_EQ(Json::read<Whole>(Json::pretty(encoded), style), whole);

    // Keys by code point: U+FB01 before U+1F511, whose first UTF-16 unit is the smaller.
    EXPECT_EQ(Json::pretty(QJsonObject{{"🔑", 2}, {"ﬁ", 1}, {"B", 0}}),
              QString("{\n  \"B\": 0,\n  \"ﬁ\": 1,\n  \"🔑\": 2\n}\n").toUtf8());
}

TEST(Json, TakesBareValuesButNotTwo)
{
    EXPECT_EQ(Json::read<QString>(R"( "x" )"), "x");
    EXPECT_EQ(Json::read<std::optional<Part>>("null"), std::nullopt);
    EXPECT_FALSE(Json::parse("1, 2"));
    EXPECT_FALSE(Json::parse(""));
}

} // namespace
} // namespace lumvane::test
