/*
 * Checks the wording of import counts, then finds a sample project through the view and watches
 * its age change with a hand-driven clock.
 */
#include "ui/setup/ImportRows.h"

#include "base/Settings.h"
#include "base/Uuid.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/MinuteClock.h"

namespace lumvane::test {
namespace {

TEST(ImportRows, CountsProjectsAndTheirSessions)
{
    EXPECT_EQ(ImportRows::count(1, "project"), "1 project");
    EXPECT_EQ(ImportRows::count(3, "project"), "3 projects");
    EXPECT_EQ(ImportRows::count(0, "session"), "0 sessions");

    const FoundProject bare{.path = "/src/a"};
    // One session is enough to add the second half of the summary; the projects without any are
    // summed up as "2 projects", with no "0 sessions".
    const FoundProject used{.path = "/src/b", .sessions = {PastSession{}}};
    EXPECT_EQ(ImportRows::summary({bare, bare}), "2 projects");
    EXPECT_EQ(ImportRows::summary({used}), "1 project and 1 session");
}

TEST(ImportRows, AFoundProjectsAgeFollowsTheClock)
{
    AppFixture app;
    // The conversation is 10 minutes old, the age that the review first shows.
    SampleWorld::writeConversation(Uuid::random().lower(), "Prune the pears", makeRepository("orchard"), 10);
    MinuteClock::ByHand clock;
    const Live<ImportRows::Projects> chosen;
    const Screen screen(make<ImportRows>(app.model.tools(), chosen));
    screen.click("Find my projects");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Review all 1"); })) << screen.texts().join(" | ").toStdString();
    screen.click("Review all 1");
    EXPECT_TRUE(screen.shows("10 minutes ago")) << screen.texts().join(" | ").toStdString();
    // The age is now 2 hours and 10 minutes, and the wording keeps just the hours. The screen has
    // to pick this up by itself, as nothing is clicked.
    clock.advance(std::chrono::hours(2));
    EXPECT_TRUE(waitUntil([&] { return screen.shows("2 hours ago"); })) << screen.texts().join(" | ").toStdString();
}

} // namespace
} // namespace lumvane::test
