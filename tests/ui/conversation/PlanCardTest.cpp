/*
 * Builds a plan card over live plan and session values in a 700 × 300 window and checks its
 * spacing, its header and how its list of steps folds. The header is found by a name that carries
 * the counts, such as "Plan, 1 of 1 steps done", so these strings have to agree with the statuses
 * given to the steps. The folding test keeps a plain copy of the plan, changes it and hands it
 * over with set, which the shown card then follows.
 */
#include "ui/conversation/PlanCard.h"

#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/art/KinnSprite.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Unfolding.h"

namespace lumvane::test {
namespace {

using Status = SessionPlan::Status;

// 8 points above and below the card's border; a finished plan's person stands in a 14 × 18 frame beside its title.
TEST(PlanCard, StandsEightPointsClearAndAFinishedOneShowsItsPerson)
{
    const Live<SessionPlan> plan{{.steps = {{.id = "1", .title = "Read", .status = Status::done}}}};
    const Live<ClaudeSession> session{{.sessionID = "s1", .name = "api"}};
    const Screen screen(Column{make<PlanCard>(plan, session)}, {700, 300});
    QWidget* header = screen.get("Plan, 1 of 1 steps done");
    const QWidget* border = header->parentWidget();
    const QWidget* card = border->parentWidget();
    EXPECT_EQ(border->y(), 8);
    // QRect's bottom is y + height - 1, so one more is taken off: a border at 8 with height 84 in
    // a card of 100 has its bottom at 91, and 100 - 91 - 1 = 8.
    EXPECT_EQ(card->height() - border->geometry().bottom() - 1, 8);
    EXPECT_TRUE(screen.shows("Step done"));
    EXPECT_FALSE(screen.shows("Read"));

    const QWidget* person = Widgets::descendants<KinnSprite>(header).at(0)->parentWidget();
    EXPECT_EQ(person->size(), QSize(14, 18));
    saveScreenshots(screen.window(), "plan-done");
}

// A plan that finishes folds itself up with a short slide; a click on the header folds and unfolds at once.
TEST(PlanCard, FoldsGentlyWhenItFinishesAndAtOnceWhenClicked)
{
    SessionPlan working{.steps = {{.id = "1", .title = "Read", .status = Status::active},
                                  {.id = "2", .title = "Write", .status = Status::pending}}};
    const Live<SessionPlan> plan{working};
    const Live<ClaudeSession> session{{.sessionID = "s1", .name = "api"}};
    const Screen screen(Column{make<PlanCard>(plan, session)}, {700, 300});
    const auto* steps = Widgets::descendants<Unfolding>(screen.window()).value(0);
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(screen.shows("Write"));
    // Measured before the plan finishes, as this is the height that a later click has to bring
    // back.
    const int open = steps->height();

    for (SessionPlan::Step& step : working.steps)
        step.status = Status::done;
    plan.set(working);
    settle();
    // A fold without a slide would already be at 0 here.
    EXPECT_GT(steps->height(), 0) << "it slides";
    EXPECT_TRUE(waitUntil([&] { return steps->height() == 0; }));

    screen.click("Plan, 2 of 2 steps done");
    // No wait follows a click, only settle, so a fold that slid would be caught halfway.
    settle();
    EXPECT_EQ(steps->height(), open);
    screen.click("Plan, 2 of 2 steps done");
    settle();
    EXPECT_EQ(steps->height(), 0);
}

} // namespace
} // namespace lumvane::test
