/*
 * Pins down when asynchronous work runs, how its value or failure arrives, and when it must fall
 * silent because its owner or scope has ended. Callbacks write into lists and counters of the
 * test, which are then compared with the exact order expected. A Deferred lets a test end a step
 * at a chosen moment, and a BeatClock lets it move time by hand, so those cases need no real
 * waiting. Work on real threads or timers is awaited before it is checked.
 */
#include "base/Beat.h"
#include "base/Deferred.h"
#include "base/Poller.h"
#include "base/Release.h"
#include "base/Watch.h"
#include "support/Test.h"

#include <QThread>

namespace lumvane::test {
namespace {

TEST(Watch, RunsOncePerTurnAndEndsWithItsOwner)
{
    QProperty<int> first;
    QProperty<int> second;
    QProperty<int> ignored;
    QList<int> seen;
    auto owner = std::make_unique<QObject>();
    // The 0 in the result shows that the first run happens inside this call: a run put off until
    // settle would already see 1 + 2.
    watch(owner.get(), [&] {
        seen.append(first + second);
        untracked([&] { ignored.value(); });
    });

    first = 1;
    second = 2;
    settle();
    // Neither line causes a run: first already holds 1, and ignored was read only inside
    // untracked.
    first = 1;
    ignored = 1;
    settle();
    first = 5;
    // The change to 5 is still pending when the owner goes, so the run that would have added 7
    // never comes.
    owner.reset();
    settle();
    EXPECT_EQ(seen, (QList{0, 3}));
}

TEST(Watch, AnInnerWatchDoesNotWakeTheOuter)
{
    QProperty<int> value;
    QObject owner;
    int outer = 0;
    QList<int> halves;
    watch(&owner, [&] {
        ++outer;
        // The inner watch reads value, yet the outer must not come to depend on it. The halves for
        // 1, 2 and 3 are 0, 1 and 1, and only the step from 0 to 1 is reported; the starting value
        // is not.
        onChange(&owner, [&] { return value / 2; }, [&](int half) { halves.append(half); });
    });
    for (const int next : {1, 2, 3}) {
        value = next;
        settle();
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(halves, QList{1});
}

TEST(Watch, SeesItsOwnChangeWithoutRunningForEver)
{
    QProperty<int> wanted;
    QProperty<int> restless;
    QObject owner;
    QList<int> seen;
    const auto take = [&](int value) {
        seen.append(value);
        // Changing the watched value from its own callback is reported as well, so each round
        // gives 1 and then 0. Setting 0 over 0 is no change, which ends the chain.
        wanted = 0;
    };
    onChange(&owner, [&] { return wanted.value(); }, take);
    // Each run reads and raises the same value by one, so the final 2 means two runs in all, even
    // after two calls of settle.
    watch(&owner, [&] { restless = restless + 1; });
    for (int time = 0; time < 2; ++time) {
        wanted = 1;
        settle();
    }
    EXPECT_EQ(seen, (QList{1, 0, 1, 0}));
    EXPECT_EQ(restless, 2);
}

TEST(Tasks, BackgroundWorkGivesItsValueOrFailure)
{
    EXPECT_EQ(await(background([] { return 7; })), 7);
    QString reported;
    launch(background([] { throw Failure("No."); }), [&](const QString& message) { reported = message; });
    EXPECT_TRUE(waitUntil([&] { return reported == "No."; }));
}

TEST(Tasks, AReleasedValueIsDestroyedOnAWorker)
{
    // Atomic because the deleter writes it on another thread. It is set after the delete, so once
    // it is seen the value is already gone.
    std::atomic<QThread*> freedOn = nullptr;
    releaseInBackground(std::shared_ptr<int>(new int(1), [&](const int* value) {
        delete value;
        freedOn = QThread::currentThread();
    }));
    ASSERT_TRUE(waitUntil([&] { return freedOn.load() != nullptr; }));
    EXPECT_NE(freedOn.load(), QThread::currentThread());
}

TEST(Tasks, NothingComesBackToAnEndedScope)
{
    const Deferred<int> value;
    const Deferred<> failure;
    QStringList heard;
    TaskScope scope;
    scope.run(value.wait(), [&](int) { heard << "stale"; });
    scope.launch(failure.wait(), [&](const QString& message) { heard << message; });
    // Both waits begun before this are cut off, while the one begun after it still hears the same
    // Deferred resolve.
    scope.restart();
    scope.run(value.wait(), [&](int) { heard << "fresh"; });
    value.resolve(1);
    failure.reject(Failure("Late."));
    EXPECT_EQ(heard, QStringList{"fresh"});
}

// The parameters are references, which a coroutine doesn't copy into its frame, so scope may be
// used only before the first suspension. The end callback holds its own copy of marks for the same
// reason. The mark ends when underway is destroyed with the frame, on return or on a failure.
Task<> markedUntil(const TaskScope& scope, const Deferred<>& step, const std::shared_ptr<QStringList>& marks)
{
    const auto underway = scope.whileUnderway([&] { *marks << "begin"; }, [marks] { *marks << "end"; });
    co_await step.wait();
}

// The mark of work under way is taken away as the work ends, by a failure too, but never from an owner that has gone.
TEST(Tasks, AMarkOfWorkUnderWayEndsWithTheWorkUnlessItsOwnerHasGone)
{
    const auto marks = std::make_shared<QStringList>();
    const TaskScope scope;
    const Deferred<> done;
    launch(markedUntil(scope, done, marks));
    EXPECT_EQ(*marks, QStringList{"begin"});
    done.resolve();
    EXPECT_EQ(*marks, QStringList({"begin", "end"}));

    marks->clear();
    const Deferred<> failed;
    launch(markedUntil(scope, failed, marks), [](const QString&) { });
    failed.reject(Failure("Refused."));
    EXPECT_EQ(*marks, QStringList({"begin", "end"}));

    marks->clear();
    auto gone = std::make_unique<TaskScope>();
    const Deferred<> late;
    launch(markedUntil(*gone, late, marks));
    // The scope goes while the coroutine is suspended. Resolving late then lets the coroutine
    // finish, but its end callback must not run.
    gone.reset();
    late.resolve();
    EXPECT_EQ(*marks, QStringList{"begin"});
}

TEST(Poller, StepsNeverOverlapAndATriggerIsNotLost)
{
    Deferred<> step;
    int started = 0;
    Poller poller;
    poller.start(1h, [&] {
        ++started;
        return step.wait();
    });
    poller.trigger();
    poller.trigger();
    EXPECT_EQ(started, 1);
    // A trigger that came during the step is kept until the step ends, so the next one starts
    // within this call.
    step.resolve();
    EXPECT_EQ(started, 2);

    poller.start(1ms, [&] { ++started; });
    EXPECT_TRUE(waitUntil([&] { return started > 5; }));
}

TEST(Poller, KeepsItsPaceHoweverLongAStepTakes)
{
    for (const auto& [pace, secondStart] : {std::pair(Poller::Pace::fixed, 20), {Poller::Pace::afterEach, 25}}) {
        BeatClock clock;
        QList<Deferred<>> steps;
        QList<int> starts;
        int now = 0;
        const auto move = [&](int seconds) {
            // The time is moved before the clock, because advance runs the steps and they record
            // now.
            now += seconds;
            clock.advance(std::chrono::seconds(seconds));
        };
        Poller poller(clock);
        poller.start(
            10s,
            [&] {
                starts << now;
                return steps.emplace_back().wait();
            },
            Poller::First::afterInterval, pace);
        for (int second = 0; second < 40; ++second) {
            move(1);
            // The first step, started at 10, ends at 15. The second ends 12 seconds after its
            // start: at 32 for the fixed pace, at 37 for the other, whose next start at 47 lies
            // beyond the 40 seconds played.
            if (now == 15 || now == secondStart + 12)
                steps.last().resolve();
        }
        // At a fixed pace the beat at 30 comes while the second step runs, and starts the third as it ends.
        const QList<int> wanted = pace == Poller::Pace::fixed ? QList{10, 20, 32} : QList{10, 25};
        EXPECT_EQ(starts, wanted);
        // A step still under way ends, so that nothing is left waiting for it.
        poller.stop();
        // Stopping comes first: at the fixed pace the beat at 40 fell during the third step, and a
        // start on its end would append to steps while this loop walks it.
        for (const Deferred<>& step : steps)
            step.resolve();
    }
}

TEST(Beat, FallsAtAFixedIntervalFromItsStartUntilStopped)
{
    BeatClock clock;
    QStringList heard;
    Beat slow(clock);
    Beat quick(clock);
    slow.start(600s, [&] { heard << "slow"; });
    quick.start(250s, [&] {
        heard << "quick";
        // A beat may stop itself from its own callback. The third quick beat falls at 750, and the
        // one due at 1000 doesn't come, though the same advance passes it.
        if (heard.count("quick") == 3)
            quick.stop();
    });
    clock.advance(599s);
    EXPECT_EQ(heard, (QStringList{"quick", "quick"}));
    clock.advance(1s);
    EXPECT_EQ(heard.last(), "slow");
    clock.advance(1200s); // each beat on the way once, in order
    EXPECT_EQ(heard, (QStringList{"quick", "quick", "slow", "quick", "slow", "slow"}));
    slow.stop();
    clock.advance(1h);
    EXPECT_EQ(heard.size(), 6);
}

} // namespace
} // namespace lumvane::test
