#include "base/ThreadRule.h"

#include "base/CancelToken.h"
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
}

TEST(ThreadRule, LetsEachThreadDoWhatBelongsOnIt)
{
    const CancelToken token;
    inEventLoop([&] { token.cancel(); });
    EXPECT_TRUE(token.cancelled());
    onWorker([] { EXPECT_EQ(Subprocess::run("/bin/true", {}).status, 0); });
    // Before the loop runs, as a program starts or a test sets up, the main thread may still wait.
    EXPECT_EQ(Subprocess::run("/bin/true", {}).status, 0);
}

} // namespace
} // namespace lumvane::test
