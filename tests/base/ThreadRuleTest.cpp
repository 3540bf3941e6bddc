#include "base/ThreadRule.h"

#include "base/CancelToken.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Subprocess.h"

#include "support/Test.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace lumvane::test {
namespace {

// As the application calls: from an event that the main thread's loop delivers.
void inEventLoop(const std::function<void()>& call)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        call();
        loop.quit();
    });
    loop.exec();
}

void onWorker(const std::function<void()>& call)
{
    std::thread(call).join();
}

TEST(ThreadRule, StopsACallOnTheWrongThread)
{
#ifdef NDEBUG
    GTEST_SKIP() << "Builds without assertions leave the rules out.";
#endif
    const CancelToken token;
    EXPECT_DEATH(onWorker([&] { token.cancel(); }), "cancel.* was called off the main thread");
    EXPECT_DEATH(inEventLoop([] { Subprocess::run("/bin/true", {}); }), "run.* was called on the main thread");
    // Every helper that waits for the disk, reading, writing, listing and looking at a file alike.
    const QString file = inHome("file");
    Files::write(file, "text");
    for (const auto& [name, call] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"read", [&] { std::ignore = Files::read(file); }},
             {"write", [&] { Files::write(file, "other"); }},
             {"listAsStored", [] { std::ignore = Files::list(Paths::home()); }},
             {"exists", [&] { std::ignore = Files::exists(file); }},
             {"remove", [&] { Files::remove(file); }},
         }) {
        EXPECT_DEATH(inEventLoop(call), std::string(name) + ".* was called on the main thread") << name;
    }
    EXPECT_EQ(Files::read(file), "text");
}

TEST(ThreadRule, LetsEachThreadDoWhatBelongsOnIt)
{
    const CancelToken token;
    inEventLoop([&] { token.cancel(); });
    EXPECT_TRUE(token.cancelled());
    onWorker([] { EXPECT_EQ(Subprocess::run("/bin/true", {}).status, 0); });
    // Before the loop runs, as a program starts or a test sets up, the main thread may still wait.
    EXPECT_EQ(Subprocess::run("/bin/true", {}).status, 0);
    Files::write(inHome("file"), "text");
    // What is compiled in is no wait, and an allowance lets the main thread wait for as long as it lasts.
    inEventLoop([] { EXPECT_TRUE(Files::read(":/hooks/lumvane-approve")); });
    inEventLoop([] {
        const WaitingAllowed allowed("a test");
        EXPECT_EQ(Files::read(inHome("file")), "text");
    });
    EXPECT_DEATH(inEventLoop([] {
                     {
                         const WaitingAllowed over("a test");
                     }
                     std::ignore = Files::read(inHome("file"));
                 }),
                 "read.* was called on the main thread");
}

} // namespace
} // namespace lumvane::test
