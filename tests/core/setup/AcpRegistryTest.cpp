/*
 * Drives the registry calls through a scripted lumvane program: its JSON becomes a listing, and
 * its exit status and error text become the sentences that the user reads. Each script has to be
 * written before the call that runs it, and the next one takes its place.
 */
#include "core/setup/AcpRegistry.h"

#include "base/Files.h"
#include "base/Settings.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

QString listFailure()
{
    return failureOf(AcpRegistry::list(processEnvironment()));
}

QString addFailure(const QString& id)
{
    return failureOf(AcpRegistry::add(id, processEnvironment()));
}

TEST(AcpRegistry, ListsTheAgentsThatCanBeAdded)
{
    // The script answers to exactly these arguments. The entry whose id starts with a dash is left
    // out of the listing, while an unknown field such as "more" does no harm.
    scriptProgram("lumvane", R"([ "$*" = "tools search --json" ] && echo '{"offline":true,"agents":[
        {"id":"--evil","name":"B","version":"1","description":"","installer":"npx","added":false},
        {"id":"a-b","name":"A","version":"2","description":"d","installer":"uvx","added":true,"more":1}]}')");
    const auto listing = await(AcpRegistry::list(processEnvironment()));
    ASSERT_EQ(listing, (AcpRegistry::Listing{{{"a-b", "A", "2", "d", {}, "uvx", true}}, true}));
    EXPECT_EQ(listing.agents[0].installedWith(), "uv");

    // One entry without its fields makes the whole list unreadable.
    scriptProgram("lumvane", R"(echo '{"offline":false,"agents":[{"id":"a"}]}')");
    EXPECT_EQ(listFailure(), "The ACP Registry list couldn't be read.");
    scriptProgram("lumvane", "echo 'x no network' >&2; exit 1");
    EXPECT_EQ(listFailure(), "No network");
}

TEST(AcpRegistry, AddsOnlyAValidIdThroughTheCommandLine)
{
    // No program is scripted yet, so these ids are refused before it is looked for. The last one
    // is 25 plain letters, refused for its length alone.
    for (const QString id : {"", "-a", "A", "a_b", "a\n", "abcdefghijklmnopqrstuvwxy"})
        EXPECT_EQ(addFailure(id), "That isn't an agent in the ACP Registry.") << id;
    settings().siteURL.setValue("https://example.com");
    EXPECT_EQ(addFailure("a"),
              "The lumvane command line isn't installed. Install it from example.com/cli, then try again.");

    // The script writes to a relative path that is then read from the home folder, so the command
    // has to run there.
    scriptProgram("lumvane", R"(echo "$*" >asked; echo fetching; [ $2 = good ] || { echo 'no room' >&2; exit 1; })");
    EXPECT_EQ(addFailure("good"), "");
    EXPECT_EQ(Files::read(inHome("asked")), "add good\n");
    EXPECT_EQ(addFailure("bad"), "No room");
}

TEST(AcpRegistry, ReasonIsTheLastLineWithoutItsMark)
{
    // In the first case the last line with text loses its colours, its mark and "lumvane: ", and
    // gains a capital.
    const std::pair<const char*, const char*> cases[] = {
        {"working\n  \x1b[1;31m✗\x1b[0m lumvane: network unreachable\n \n", "Network unreachable"},
        {"x   failed", "Failed"},
        {"xcode not found", "Code not found"},
        {"x", "The install stopped."},
        {"\n \t\n", "The install stopped."},
        {"disk full\u00a0\n", "Disk full\u00a0"},
    };
    for (const auto& [output, sentence] : cases)
        EXPECT_EQ(AcpRegistry::reason(output), sentence);
}

} // namespace
} // namespace lumvane::test
