#include "core/link/RuntimeTerminal.h"

#include "core/link/RuntimeJSON.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

std::optional<RuntimeTerminal> terminalWith(const QByteArray& members)
{
    return RuntimeJSON::tryDecode<RuntimeTerminal>(
        *Json::parse(R"({"address":"m1/t7","state":"live",)" + members + "}"));
}

TEST(RuntimeTerminalTest, ReadsTheRuntimesRecord)
{
    const auto terminal = terminalWith(R"("name":null, "exit_code":3, "createdMs":500, "unheard_of":[1],
        "labels":{"my_key":""}, "status":{"state":"blocked","kind":"question"})");
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->displayName(), "m1/t7");
    EXPECT_EQ(terminal->machine(), "m1");
    EXPECT_EQ(terminal->exitCode, 3);
    EXPECT_EQ(terminal->created()->toMSecsSinceEpoch(), 500);
    EXPECT_EQ(terminal->label("my_key"), "");
    EXPECT_EQ(terminal->label("myKey"), std::nullopt);
    EXPECT_EQ(terminal->status->kind, "question");
    EXPECT_EQ(RuntimeTerminal{.address = "t7"}.machine(), std::nullopt);
}

TEST(RuntimeTerminalTest, OneWrongValueFailsTheRecord)
{
    for (const char* member : {R"("exit_code":"1")", R"("keep":1)", R"("turn":2.5)", R"("argv":["a",1])",
                               R"("labels":{"a":1})", R"("status":{})"})
        EXPECT_FALSE(terminalWith(member)) << member;
}

TEST(RuntimeTerminalTest, NamesItsTool)
{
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
