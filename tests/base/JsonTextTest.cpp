/*
 * Checks that a JSON text can be changed while whatever the change doesn't touch keeps its bytes.
 * Each case parses its text, lets a function edit the resulting object, and passes the original
 * text with the edited object to JsonText::edited, which has to find the differences itself. The
 * parsed object no longer holds spacing, number spelling or key order, so these can only come from
 * the text.
 */
#include "base/JsonText.h"
#include "base/Json.h"
#include "support/Test.h"

#include <functional>

namespace lumvane::test {
namespace {

std::optional<QByteArray> edited(const QByteArray& text, const std::function<void(QJsonObject&)>& edit)
{
    // value() throws if the text isn't a JSON object, so each case must start from one.
    QJsonObject object = Json::parseObject(text).value();
    edit(object);
    return JsonText::edited(text, object);
}

const QJsonObject stop{{"hooks", QJsonArray{QJsonObject{{"command", "ours"}, {"timeout", 5}}}}};

// before and after are whole files, compared byte for byte, line ends and byte-order mark
// included.
struct Case {
    const char* name;
    QByteArray before;
    std::function<void(QJsonObject&)> edit;
    QByteArray after;
};

TEST(JsonText, ChangesOnlyWhatTheEditChanged)
{
    const Case cases[] = {
        {"numbers, escapes and key order stay as written",
         "{\n  \"z\": 12345678901234567890,\n  \"f\": [1.0, 1e3, -0.50],\n  \"s\": \"caf\\u00e9 \\/\",\n"
         "  \"a\": true\n}\n",
         [](QJsonObject& object) { object["hooks"] = QJsonObject{{"Stop", QJsonArray{stop}}}; },
         "{\n  \"z\": 12345678901234567890,\n  \"f\": [1.0, 1e3, -0.50],\n  \"s\": \"caf\\u00e9 \\/\",\n"
         "  \"a\": true,\n  \"hooks\": {\n    \"Stop\": [\n      {\n        \"hooks\": [\n          {\n"
         "            \"command\": \"ours\",\n            \"timeout\": 5\n          }\n        ]\n      }\n    ]\n"
         "  }\n}\n"},
        {"a group goes after the user's, laid out like the text around it",
         "{\r\n\t\"hooks\": {\r\n\t\t\"Stop\": [ {\"hooks\": [{\"command\": \"mine\", \"timeout\": 1E300}]} "
         "]\r\n\t}\r\n}",
         [](QJsonObject& object) {
             // toObject and toArray return copies, so each level has to be stored back into the
             // one above it, or the appended group would be lost.
             QJsonObject hooks = object["hooks"].toObject();
             QJsonArray groups = hooks["Stop"].toArray();
             groups.append(QJsonObject{{"matcher", "*"}, {"hooks", QJsonArray{}}});
             hooks["Stop"] = groups;
             object["hooks"] = hooks;
             object["model"] = QJsonObject{{"a", 1}};
         },
         "{\r\n\t\"hooks\": {\r\n\t\t\"Stop\": [ {\"hooks\": [{\"command\": \"mine\", \"timeout\": 1E300}]},"
         " {\"hooks\": [], \"matcher\": \"*\"} ]\r\n\t},\r\n\t\"model\": {\r\n\t\t\"a\": 1\r\n\t}\r\n}"},
        {"a handler leaves a group whose others stay as written",
         R"({"hooks": {"Stop": [{"hooks": [{"command": "lumvane-message"}, {"command": "mine", "n": 12345678901234567890}]}]}})",
         [](QJsonObject& object) {
             // 12345678901234567890 is beyond qint64 and is parsed to a double, the same one as
             // this literal. The values are equal, so the number counts as unchanged and its
             // digits stay; printed from the double, they would differ.
             object["hooks"] = QJsonObject{
                 {"Stop",
                  QJsonArray{QJsonObject{
                      {"hooks", QJsonArray{QJsonObject{{"command", "mine"}, {"n", 12345678901234567890.0}}}}}}}};
         },
         R"({"hooks": {"Stop": [{"hooks": [{"command": "mine", "n": 12345678901234567890}]}]}})"},
        {"members go, first, last or all", "{\n    \"a\": 1,\n    \"b\": {\"c\": 2, \"d\": 3},\n    \"e\": 4\n}\n",
         [](QJsonObject& object) {
             object.remove("a");
             object.remove("e");
             object["b"] = QJsonObject{};
         },
         "{\n    \"b\": {}\n}\n"},
        {"a compact file stays compact", R"({"model":"x","n":1.50})",
         [](QJsonObject& object) { object["hooks"] = QJsonObject{{"Stop", QJsonArray{1, 2}}}; },
         R"({"model":"x","n":1.50,"hooks":{"Stop":[1,2]}})"},
        {"a file on one line stays on one line, behind its byte-order mark", "\xEF\xBB\xBF{\"a\": [1]}",
         [](QJsonObject& object) {
             object["a"] = QJsonArray{1, QJsonObject{{"b", 2}, {"c", 3}}};
             object["d"] = 4;
         },
         "\xEF\xBB\xBF{\"a\": [1, {\"b\": 2, \"c\": 3}], \"d\": 4}"},
        {"an empty object gets lines", "  {}\n",
         [](QJsonObject& object) { object["lumvane"] = QJsonObject{{"a", QJsonArray{}}}; },
         "  {\n    \"lumvane\": {\n      \"a\": []\n    }\n  }\n"},
        {"a key is known by its value, escaped or not, and of one written twice the last counts",
         R"({"hoo\u006bs": {"x": 1, "x": 2}, "y": [1, 2, 3]})",
         [](QJsonObject& object) {
             object["hooks"] = QJsonObject{{"x", 5}};
             object["y"] = QJsonArray{1, 3, 4};
         },
         R"({"hoo\u006bs": {"x": 1, "x": 5}, "y": [1, 3, 4]})"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(edited(test.before, test.edit), test.after) << test.name;
}

TEST(JsonText, TakesOnlyJson)
{
    // The target is the same empty object each time, so it is the text alone that gets refused.
    for (const QByteArray text : {"", "\n", "{\"a\": 1,}", "{\"a\": 1} x", "{'a': 1}", "{\"a\": 1} // mine"})
        EXPECT_EQ(JsonText::edited(text, QJsonObject{}), std::nullopt) << text.constData();
    // The root may be an array too, and the blanks around it stay.
    EXPECT_EQ(JsonText::edited(" [1, 2] ", QJsonArray{2}), " [2] ");
}

} // namespace
} // namespace lumvane::test
