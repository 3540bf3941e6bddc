#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "support/Test.h"

#include "app/AppModel.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/ui/Screen.h"
#include "ui/cloud/SessionView.h"
#include "ui/shell/Parts.h"

namespace lumvane::test {
namespace {

using testing::IsSupersetOf;

constexpr char detailCall[] = "my_machine_session";
constexpr char transcriptCall[] = "my_machine_session_transcript";

class SessionPage : public testing::Test {
protected:
    SessionPage()
    {
        backend.use();
        await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    }

    // The body runs before the members are destroyed, so the sign-out still has both model and
    // backend to work with.
    ~SessionPage() override { await(model.cloud().signOut()); }

    StandInBackend backend;
    AppModel model;
    const Uuid running = *Uuid::parse("20000000-0000-4000-8000-000000000001");
    const Uuid failed = *Uuid::parse("20000000-0000-4000-8000-000000000002");
};

TEST_F(SessionPage, ReadsAFinishedTranscriptAgainAfterAFailureAndEachEventOnce)
{
    backend.answer(transcriptCall, 503, "{}");
    backend.answer(transcriptCall, 200, R"({"events": [{"seq": 1, "role": "user"}], "next_after": 1})");
    // Replies are used up in order: the 503, then event 1, then events 1 and 2. Event 1 arrives
    // twice but is kept once, so three calls leave two events.
    backend.answer(transcriptCall, 200, R"({"events": [{"seq": 1, "role": "user"}, {"seq": 2, "role": "tool"}]})");
    const CloudSessionStore store(Parts::cloudPage(model), failed, 1ms);
    ASSERT_TRUE(waitUntil([&] { return !store.reloads(); }));
    EXPECT_EQ(store.events().size(), 2);
    EXPECT_EQ(store.error(), std::nullopt);
    EXPECT_EQ(backend.count(transcriptCall), 3);
}

TEST_F(SessionPage, SaysThatItCannotLoadAndRecovers)
{
    backend.answer(detailCall, 503, R"({"message": "The service is down."})");
    // Holding the reply keeps the page in its loading state until that state has been checked.
    backend.hold(detailCall);
    const Screen screen(make<SessionView>(Parts::cloudPage(model), failed));
    EXPECT_TRUE(screen.find("In progress"));
    backend.release(detailCall);
    ASSERT_TRUE(waitUntil([&] { return screen.shows("The service is down."); }));
    EXPECT_FALSE(screen.find("In progress") || screen.find("Back"));

    // Only one failure was scripted, so the page's own next load succeeds without a click.
    ASSERT_TRUE(waitUntil([&] { return !screen.shows("The service is down."); }));
    EXPECT_THAT(screen.texts(), IsSupersetOf({"Halve the test time", "The tests did not pass.", "Run again"}));
    screen.click("Continue it");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().selection().has_value(); }));
    // Continuing leads to another session, not back to the failed one.
    EXPECT_NE(model.navigation().selection(), Selection::session(failed));
}

TEST_F(SessionPage, StartsOneFollowUpAtATime)
{
    backend.answer("retry_machine_session", 409, R"({"message": "The computer is busy."})");
    CloudSessionStore store(Parts::cloudPage(model), failed);
    store.retry("redo");
    ASSERT_TRUE(waitUntil([&] { return model.actions().notice.value() == "The computer is busy."; }));

    // The refused call has finished, so a retry is allowed again. Of these two in a row only the
    // first may go out: one refused call and one accepted make 2.
    store.retry("redo");
    store.retry("fix");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().selection().has_value(); }));
    // A round trip after the retries gives a wrongly sent third call time to be counted.
    await(model.cloud().sessionDetail(failed));
    EXPECT_EQ(backend.count("retry_machine_session"), 2);
}

TEST_F(SessionPage, ShowsProgressUntilTheTranscriptStartsAndCancels)
{
    // One empty transcript keeps the progress on screen. Later loads get the backend's usual
    // events, which take its place.
    backend.answer(transcriptCall, 200, R"({"events": []})");
    const Screen screen(make<SessionView>(Parts::cloudPage(model), running));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Moved two of three forms") && screen.shows("Allow"); }));
    EXPECT_THAT(screen.texts(), IsSupersetOf({"Run a command", "Run the payment tests", "npm test -- payments"}));
    EXPECT_EQ(screen.get("npm test -- payments")->accessibleDescription(), "")
        << "the command is shown once, not again on hover";
    screen.click("Cancel session");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Run again") && screen.shows("tool · Read"); }));
    EXPECT_FALSE(screen.shows("PROGRESS") || screen.shows("Allow") || screen.shows("Continue it"));
}

TEST_F(SessionPage, RedrawsNothingAfterAnUnchangedReload)
{
    const Screen screen(make<SessionView>(Parts::cloudPage(model), running));
    // Two detail requests and a drawn transcript mean that the page has settled before painting is
    // watched.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("tool · Read") && backend.count(detailCall) == 2; }));
    // The filters still hang on the widgets when this local goes, since screen is destroyed after
    // it. Shared ownership keeps the counter alive for them.
    const auto paints = std::make_shared<int>();
    for (QWidget* widget : Widgets::descendants<QWidget>(screen.window())) {
        Widgets::onEvent(widget, [paints](QEvent* event) {
            *paints += event->type() == QEvent::Paint;
            return false;
        });
    }
    // By the third transcript request a further reload has passed under watch, so a count of zero
    // says something.
    ASSERT_TRUE(waitUntil([&] { return backend.count(transcriptCall) == 3; }));
    EXPECT_EQ(*paints, 0);
}

TEST_F(SessionPage, AnswersACallAndCancelsOnceForPressesBeforeTheServiceHasAnswered)
{
    CloudSessionStore store(Parts::cloudPage(model), running);
    const Uuid call = Uuid::random();
    const QStringList operations{"answer_tool_call", "cancel_machine_session"};
    // Both operations are held so that the second press of each comes while the first is still
    // unanswered.
    for (const QString& operation : operations)
        backend.hold(operation);
    store.answer(call, true);
    store.answer(call, false);
    store.cancel();
    store.cancel();
    // Each operation must have arrived before the release, or the counts below could be read too
    // early.
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(operations, [&](auto& each) { return backend.count(each) > 0; }); }));
    for (const QString& operation : operations)
        backend.release(operation);
    await(model.cloud().sessionDetail(running));
    for (const QString& operation : operations)
        EXPECT_EQ(backend.count(operation), 1) << operation.toStdString();
}

TEST_F(SessionPage, TellsOfAFailedActionAfterThePageIsGone)
{
    backend.answer("answer_tool_call", 409, R"({"message": "That call has expired."})");
    // The store is a temporary and is gone at the end of this statement, so the notice has to come
    // through the model.
    CloudSessionStore(Parts::cloudPage(model), running).answer(Uuid::random(), true);
    EXPECT_TRUE(waitUntil([&] { return model.actions().notice.value() == "That call has expired."; }));
}

} // namespace
} // namespace lumvane::test
