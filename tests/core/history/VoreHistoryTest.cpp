/*
 * Refreshes the session index against a scripted vore program and checks what is kept on disk.
 * Time is passed in as seconds after a fixed start, so the one-minute limit is tested without
 * waiting. An answer replaces the index, while a failed, missing or late one leaves it alone.
 */
#include "core/history/VoreHistory.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Test.h"

#include <csignal>

namespace lumvane::test {
namespace {

struct VoreIndex : testing::Test {
    const QString home = Paths::home();
    const QDateTime start = *Dates::parseISO("2026-04-01T00:00:00Z");
    // Counts calls of the environment callback, which shows whether a refresh went as far as
    // preparing to run vore.
    int environmentReads = 0;

    // Notes the three messages, answers, and stays.
    static void serve(const QByteArray& answers)
    {
        // head holds the answers back until three messages have come, and exec keeps the pid that
        // was noted, so the test can tell later whether that process is gone.
        scriptProgram("vore",
                      "echo $$ >~/pid; stat -c '%a %n' \"$PWD\" >~/folder; head -n 3 >~/asked\n" + answers
                          + "\nexec sleep 600");
    }

    VoreHistory::Index refreshed(int seconds, Duration timeout = 600s)
    {
        const auto environment = [this] {
            ++environmentReads;
            return processEnvironment();
        };
        VoreHistory::refresh(environment, home, start.addSecs(seconds), timeout);
        return VoreHistory::index(home);
    }
};

TEST_F(VoreIndex, IsAskedForAtMostOnceAMinute)
{
    writeInHome(".lumvane/vore-sessions.json", "{broken");
    // The second answer comes in two pieces and counts once its line ends. The blank name, the
    // numeric kind and the entries with a blank or numeric id are all dropped.
    serve(R"(echo 'noise'; echo '{"id":1,"result":{"voreHome":"~/vore"}}'; printf '%s' '{"id":2,"result":{"sessions":['
        printf '%s' '{"sessionId":"a","name":" ","title":" T ","updatedAt":"u","kind":7,"createdByClient":{"name":"c"}},'
        echo '{"sessionId":" "},{"sessionId":3}]}}')");
    const VoreHistory::Index first{
        "~/vore", double(start.toMSecsSinceEpoch()), {{"a", {.title = " T ", .updatedAt = "u", .client = "c"}}}};
    EXPECT_EQ(refreshed(0), first);
    EXPECT_TRUE(Files::read(VoreHistory::indexURL(home)).value_or("").contains(R"("~\/vore")"));
    // updatedAfter lies 90 days before the start: 1 April less 31, 28 and 31 days.
    EXPECT_EQ(Files::read(inHome("asked")),
              R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"clientInfo":{"name":"lumvane","version":"1"}}}
{"jsonrpc":"2.0","method":"initialized"}
{"id":2,"jsonrpc":"2.0","method":"session/list","params":{"limit":200,"updatedAfter":"2026-01-01T00:00:00Z"}}
)");
    // Signal 0 just asks whether the process exists; the script would still be sleeping had the
    // refresh not ended it.
    EXPECT_NE(::kill(Files::read(inHome("pid"))->toInt(), 0), 0);
    EXPECT_TRUE(Files::readText(inHome("folder"))->startsWith("700 " + qEnvironmentVariable("TMPDIR") + u'/'));

    serve(R"(echo '{"id":1,"error":{}}'; echo '{"id":2,"result":{}}')");
    EXPECT_EQ(refreshed(59), first);
    EXPECT_EQ(environmentReads, 1);
    // At 60 seconds a result without sessions empties the list, though the error for id 1 came
    // first.
    EXPECT_THAT(refreshed(60).sessions, testing::IsEmpty());
    EXPECT_EQ(VoreHistory::home(home), inHome("vore"));
}

TEST_F(VoreIndex, StaysAsItWasWithoutAnAnswer)
{
    writeInHome(".lumvane/vore-sessions.json", R"({"at":1,"sessions":{"a":{}}})");
    EXPECT_EQ(refreshed(0).at, 1);
    for (const char* answer : {R"(echo '{"id":2,"error":{}}')", "exit"}) {
        serve(answer);
        EXPECT_EQ(refreshed(0).at, 1) << answer;
    }
    serve("");
    // This script stays alive and silent, so nothing but the timeout can end the wait.
    EXPECT_EQ(refreshed(0, 50ms).at, 1);
}

TEST(VoreEntry, HashesOverAllItsFields)
{
    const VoreHistory::Entry entry{"t", "w", "u", "k", "c"};
    EXPECT_EQ(qHash(entry, 7), qHash(VoreHistory::Entry(entry), 7));
    // Five entries lack one field each, and the last swaps the first and the fifth, so the order
    // of the fields must count too.
    const VoreHistory::Entry others[] = {{"t", "w", "u", "k", {}}, {"t", "w", "u", {}, "c"}, {"t", "w", {}, "k", "c"},
                                         {"t", {}, "u", "k", "c"}, {{}, "w", "u", "k", "c"}, {"c", "w", "u", "k", "t"}};
    for (const auto& other : others)
        EXPECT_NE(qHash(entry, 7), qHash(other, 7));
}

} // namespace
} // namespace lumvane::test
