/*
 * Checks how terminal records from the runtime are decoded from JSON and what is then derived from
 * them: name, machine, tool, background role and process ownership. Most records are built from
 * JSON text, so decoding is tested along with the derived values; others are filled in directly
 * where only the derived value matters. Decoding is strict about the types of known fields but
 * ignores unknown ones. Hashes must tell an absent value from an empty or false one, and the
 * machine and template records are held to that as well.
 */
#include "core/link/RuntimeTerminal.h"

#include "core/link/RuntimeError.h"
#include "core/link/RuntimeJSON.h"
#include "core/link/RuntimeMachine.h"
#include "core/link/RuntimeTemplate.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

QJsonObject json(const QByteArray& text)
{
    return Json::parseObject(text).value();
}

// The fixed part ends in a comma, so at least one member must be passed or the text is not valid
// JSON. Gives nothing when the record doesn't decode.
std::optional<RuntimeTerminal> terminalWith(const QByteArray& members)
{
    return RuntimeJSON::tryDecode<RuntimeTerminal>(
        *Json::parse(R"({"address":"m1/t7","state":"live",)" + members + "}"));
}

TEST(RuntimeTerminalTest, ReadsTheRuntimesRecord)
{
    // The record mixes snake case and camel case keys and has an unknown one, which is ignored.
    // Label keys are data, not field names, so "my_key" must not also answer to "myKey".
    const auto terminal = terminalWith(R"("name":null, "exit_code":3, "createdMs":500, "unheard_of":[1],
        "labels":{"my_key":""}, "status":{"state":"blocked","kind":"question"})");
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->displayName(), "m1/t7");
    EXPECT_EQ(terminal->machine(), "m1");
    EXPECT_EQ(terminal->exitCode, 3);
    EXPECT_EQ(terminal->created()->toMSecsSinceEpoch(), 500);
    // A label that is present but empty is not the same as no label.
    EXPECT_EQ(terminal->label("my_key"), "");
    EXPECT_EQ(terminal->label("myKey"), std::nullopt);
    EXPECT_EQ(terminal->status->kind, "question");
    // The machine is the part of the address before the slash; without a slash there is none.
    EXPECT_EQ(RuntimeTerminal{.address = "t7"}.machine(), std::nullopt);
}

TEST(RuntimeTerminalTest, OneWrongValueFailsTheRecord)
{
    // These fields may be left out, but a wrong type is not treated as absent: it fails the whole
    // record. The empty status fails because it has no state.
    for (const char* member : {R"("exit_code":"1")", R"("keep":1)", R"("turn":2.5)", R"("argv":["a",1])",
                               R"("labels":{"a":1})", R"("status":{})"})
        EXPECT_FALSE(terminalWith(member)) << member;
}

// A terminal whose runtime doesn't name its program can't be shown to hold anybody, whoever says they run in it.
TEST(RuntimeTerminalTest, HoldsOnlyWhatRunsWithinItsOwnProgram)
{
    const RuntimeTerminal named{.address = "t1", .pid = 40};
    const RuntimeTerminal unnamed{.address = "t1"};
    EXPECT_TRUE(named.holds(40));
    EXPECT_FALSE(named.holds(41));
    EXPECT_FALSE(named.holds(std::nullopt));
    // Two absent process numbers would compare equal as plain optionals, so this case needs a
    // check of its own.
    EXPECT_FALSE(unnamed.holds(std::nullopt));
    EXPECT_FALSE(unnamed.holds(40));
    // The second number is the terminal's own program, so a match anywhere in the chain counts,
    // not just at its start.
    EXPECT_TRUE(named.holdsDescendant({90, 40, 1}));
    EXPECT_FALSE(named.holdsDescendant({90, 1}));
    EXPECT_FALSE(unnamed.holdsDescendant({90, 40, 1}));
    EXPECT_FALSE(unnamed.holdsDescendant({}));
}

TEST(RuntimeTerminalTest, NeedsAnAddressAndAState)
{
    for (const char* record : {R"({"address":"t1"})", R"({"address":"t1","state":null})", R"({"state":"live"})"})
        EXPECT_FALSE(RuntimeJSON::tryDecode<RuntimeTerminal>(*Json::parse(record))) << record;
    // The middle entry lacks a state, and the list fails as a whole instead of dropping that
    // entry.
    const QByteArray list = R"([{"address":"a","state":"live"},{"address":"b"},{"address":"c","state":"live"}])";
    EXPECT_FALSE(RuntimeJSON::tryDecode<QList<RuntimeTerminal>>(*Json::parse(list)));
}

TEST(RuntimeTerminalTest, TellsWhatIsOurOwnAndWhichMachinesAreConnected)
{
    // Label values match exactly, so "Up" is not "up", and a terminal labelled with a tool such as
    // "claude" is not a background one.
    const std::pair<RuntimeTerminal::Labels, bool> labelled[] = {
        {{{"lumvane.role", "up"}}, true},
        {{{"lumvane.tool", "changes"}}, true},
        {{{"lumvane.role", "Up"}}, false},
        {{{"lumvane.tool", "claude"}}, false},
    };
    for (const auto& [labels, background] : labelled)
        EXPECT_EQ((RuntimeTerminal{.address = "t1", .labels = labels}).isBackground(), background) << labels.first();

    const std::pair<std::optional<QString>, bool> states[] = {
        {"connected", true}, {"ready", true}, {"up", true}, {"Ready", false}, {"lost", false}, {std::nullopt, false},
    };
    for (const auto& [state, connected] : states) {
        // A missing state is written as JSON null, which must still decode and count as not
        // connected.
        const auto machine = Json::read<RuntimeMachine>(
            R"({"id": "m", "name": "m", "state": )" + Json::compact(state ? QJsonValue(*state) : QJsonValue()) + '}');
        EXPECT_EQ(machine.connected(), connected) << state.value_or("none");
    }
}

TEST(RuntimeTerminalTest, EveryFieldCountsInTheHash)
{
    const QJsonObject base = json(R"({"address":"t7","state":"live","status":{"state":"idle"},"labels":{"a":"1"},
        "foreground":{"name":"zsh"}})");
    const auto hashOf = [](const QJsonObject& object) { return qHash(RuntimeJSON::decode<RuntimeTerminal>(object)); };
    // Each change touches a single top-level key. Setting "keep" to false counts as a change
    // because the base has no such key, and labels must differ by key as well as by value.
    const std::pair<const char*, QJsonValue> changes[] = {
        {"state", "finished"},
        {"status", json(R"({"state":"idle","kind":"x"})")},
        {"labels", json(R"({"a":"2"})")},
        {"labels", json(R"({"b":"1"})")},
        {"foreground", json(R"({"name":"zsh","cwd":"/"})")},
        {"status_ms", 1},
        {"keep", false},
        {"rows", 24},
    };
    // Equal records must hash alike, even after a round trip through text.
    EXPECT_EQ(hashOf(base), hashOf(json(Json::compact(base))));
    for (const auto& [key, value] : changes) {
        QJsonObject changed = base;
        changed[key] = value;
        EXPECT_NE(hashOf(changed), hashOf(base)) << key;
    }
    EXPECT_NE(qHash(RuntimeMachine{.id = "m", .name = "m", .temporary = true}),
              qHash(RuntimeMachine{.id = "m", .name = "m"}));
    EXPECT_NE(qHash(RuntimeTemplate{.name = "t", .error = ""}), qHash(RuntimeTemplate{.name = "t"}));
}

TEST(RuntimeTerminalTest, AnErrorShowsItsHintInParentheses)
{
    EXPECT_EQ(RuntimeError("Gone.").errorDescription(), "Gone.");
    EXPECT_EQ(RuntimeError("Gone.", RuntimeError::Kind::not_found, "try another").errorDescription(),
              "Gone. (try another)");
    // An empty hint still gets its parentheses; only an absent one leaves them out.
    EXPECT_EQ(RuntimeError("Gone.", {}, "").errorDescription(), "Gone. ()");
}

TEST(RuntimeTerminalTest, NamesItsTool)
{
    // The order of preference is a label that isn't empty, then the program in argv, then the
    // foreground program if argv is just a shell. In the second case "env" and "A=1" are skipped
    // and the path is cut to "codex", which beats the foreground "node". With nothing to go by,
    // the answer is "shell".
    const std::pair<const char*, const char*> cases[] = {
        {R"("labels":{"lumvane.tool":"codex"},"argv":["vim"])", "codex"},
        {R"("labels":{"lumvane.tool":""},"argv":["env","A=1","/opt/x/codex"],"foreground":{"name":"node"})", "codex"},
        {R"("argv":["/bin/zsh","-l"],"foreground":{"name":"grok"})", "grok"},
        {R"("argv":["/bin/zsh","-l"],"foreground":{"name":""})", "zsh"},
        {R"("argv":[])", "shell"},
    };
    for (const auto& [members, tool] : cases)
        EXPECT_EQ(terminalWith(members)->tool(), tool) << members;
}

} // namespace
} // namespace lumvane::test
