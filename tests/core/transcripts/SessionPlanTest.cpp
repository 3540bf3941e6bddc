/*
 * Replays agents' planning calls and checks the plan that each one leaves. `applying` takes the
 * current plan and returns the next one, or nothing when the call changes nothing, so the caller
 * has to hold on to the old plan. `outline` flattens a plan into one short string for comparison.
 */
#include "core/transcripts/SessionPlan.h"

#include "base/Json.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// "Intro: 0A+ 1B> 2C-" for steps that are done, active and pending.
QString outline(const std::optional<SessionPlan>& plan)
{
    if (!plan)
        return "unchanged";
    QString text = plan->intro.value_or("") + u':';
    // The status is an index into these marks, so pending, active and done must stay 0, 1 and 2.
    for (const auto& step : plan->steps)
        text += u' ' + step.id + step.title + QString("->+").at(int(step.status));
    return text;
}

TEST(SessionPlan, FollowsTheAgentsCalls)
{
    // The rows form one sequence, each building on the plan before it. A single bad item, such as
    // the 7, rejects the whole list. `start` and `done` count positions from 1: `start` 1 picks
    // the step with id 0, while 0, 7 and 4 are out of range for three steps and ignored. Deleting
    // a step leaves the other ids as they are.
    const std::tuple<QString, QByteArray, QString> calls[] = {
        {"x__wrap_up", "{}", "unchanged"},
        {"x__update_plan", R"({"advance":true})", "unchanged"},
        {"TaskCreate", R"({"subject":"A"})", ": 1A-"},
        {"update_plan", R"({"explanation":"Why","plan":[{"step":"A","status":"in_progress"}]})", "Why: 0A>"},
        {"update_plan", R"({"explanation":"","plan":[]})", "Why:"},
        {"TodoWrite", R"({"todos":[{"content":"A"},7]})", "unchanged"},
        {"TodoWrite", R"({"todos":[{"content":"A","status":"completed"},{"content":"B"}]})", "Why: 0A+ 1B-"},
        {"TaskCreate", R"({"subject":"C"})", "Why: 0A+ 1B- 2C-"},
        {"TaskUpdate", R"({"taskId":1,"status":"in_progress","subject":"D"})", "Why: 0A+ 1D> 2C-"},
        {"TaskUpdate", R"({"taskId":"9","status":"completed"})", "unchanged"},
        {"x__update_plan", R"({"advance":true})", "Why: 0A+ 1D+ 2C>"},
        {"x__update_plan", R"({"start":1})", "Why: 0A> 1D+ 2C-"},
        {"x__update_plan", R"({"done":[0,3,7],"start":4})", "Why: 0A> 1D+ 2C+"},
        {"TaskUpdate", R"({"taskId":"1","status":"deleted"})", "Why: 0A> 2C+"},
        {"x__update_plan", R"({"intro":"","items":[{"content":"E"}]})", ": 0E-"},
        {"x__wrap_up", "{}", ": 0E+"},
    };
    std::optional<SessionPlan> plan;
    for (const auto& [tool, input, expected] : calls) {
        const auto next = SessionPlan::applying(tool, Json::parseObject(input).value(), plan);
        EXPECT_EQ(outline(next), expected) << tool << input.toStdString();
        // Without a new plan the old one stays, ready for the next row.
        plan = next ? next : plan;
    }
    EXPECT_TRUE(plan->finished());
    EXPECT_FALSE(SessionPlan().finished());
}

TEST(SessionPlan, NumbersACreatedTaskAfterTheLargestNumberedOne)
{
    // Ids that aren't numbers are passed over, and 3000000000 doesn't fit in 32 bits.
    const std::pair<QStringList, QString> cases[] = {
        {{}, "1"},      {{"x"}, "1"},        {{"7", "x", "2"}, "8"},
        {{"-5"}, "-4"}, {{"-5", "x"}, "-4"}, {{"3000000000"}, "3000000001"},
    };
    for (const auto& [ids, expected] : cases) {
        SessionPlan plan;
        for (const QString& id : ids)
            plan.steps.append({id, "Step", std::nullopt, SessionPlan::Status::pending});
        EXPECT_EQ(SessionPlan::applying("TaskCreate", {{"subject", "New"}}, plan).value().steps.last().id, expected)
            << ids.join(u',').toStdString();
    }
}

TEST(SessionPlan, StopsTakingNewTasksWhereNoPlanGoes)
{
    std::optional<SessionPlan> plan;
    const QJsonObject created{{"subject", "Step"}};
    for (int call = 0; call < 20'000; ++call)
        plan = SessionPlan::applying("TaskCreate", created, plan).value_or(*plan);
    ASSERT_EQ(plan->steps.size(), 500);
    // Ids start at 1, so 500 is the last step taken in. It can still be updated once the plan is
    // full.
    plan = SessionPlan::applying("TaskUpdate", {{"taskId", 500}, {"status", "completed"}}, plan);
    EXPECT_EQ(plan->doneCount(), 1);
}

} // namespace
} // namespace lumvane::test
