/*
 * Works out an agent's to-do list from its tool calls, one call at a time. SessionPlan::applying
 * picks a handler by the tool's name, and the handler changes a copy of the plan and returns it,
 * so the caller's plan stays as it was. A call that can't be used gives nothing. Lists written
 * whole are numbered afresh, while single tasks are added, changed and removed by id.
 */
#include "core/transcripts/SessionPlan.h"

#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Lists.h"

namespace lumvane {
namespace {

using Status = SessionPlan::Status;
using Step = SessionPlan::Step;

// Far more than any agent plans. Each call costs as much as the plan is long, so a transcript of endless calls would
// otherwise take quadratic time.
constexpr qsizetype mostCreatedSteps = 500;

QList<Step> numbered(const QList<QJsonObject>& items, const QString& titleKey)
{
    QList<Step> steps;
    for (const QJsonObject& item : items) {
        // The list's size before the append is the id, so the first step gets "0" and the third
        // "2".
        steps.append({QString::number(steps.size()), item[titleKey].toString(), std::nullopt,
                      SessionPlan::status(item["status"].toString())});
    }
    return steps;
}

std::optional<SessionPlan> writingTodos(const QJsonObject& input, SessionPlan plan)
{
    const auto todos = JsonLists::objects(input["todos"]);
    if (!todos)
        return std::nullopt;
    // Only the steps are replaced; an intro that the plan already has stays.
    plan.steps = numbered(*todos, "content");
    for (qsizetype index = 0; index < todos->size(); ++index)
        plan.steps[index].active = Json::string(todos->at(index)["activeForm"]);
    return plan;
}

std::optional<SessionPlan> creatingTask(const QJsonObject& input, SessionPlan plan)
{
    const auto subject = Json::string(input["subject"]);
    if (!subject || plan.steps.size() >= mostCreatedSteps)
        return std::nullopt;
    // The new id is one above the highest number: "1", "2" and "7" give "8", and a plan without
    // numeric ids gives "1".
    std::optional<qint64> highest; // of the ids that are numbers
    for (const Step& step : std::as_const(plan.steps)) {
        bool isNumber = false;
        // The largest qint64 is passed over, as adding 1 to it below would overflow.
        if (const qint64 number = step.id.toLongLong(&isNumber);
            isNumber && number < std::numeric_limits<qint64>::max())
            highest = std::max(highest.value_or(number), number);
    }
    plan.steps.append(
        {QString::number(highest.value_or(0) + 1), *subject, Json::string(input["activeForm"]), Status::pending});
    return plan;
}

std::optional<SessionPlan> updatingTask(const QJsonObject& input, SessionPlan plan)
{
    // Ids are kept as text, so a numeric taskId of 3 is turned into "3" before the search.
    const auto number = Json::integer(input["taskId"]);
    const QString id = number ? QString::number(*number) : input["taskId"].toString();
    const auto step = std::ranges::find(plan.steps, id, &Step::id);
    if (step == plan.steps.end())
        return std::nullopt;
    // Erasing invalidates `step`, so nothing below may run after it.
    if (input["status"] == "deleted") {
        plan.steps.erase(step);
        return plan;
    }
    // A field that the call leaves out keeps its value, but a status word that isn't known sets
    // the step to pending.
    if (const auto word = Json::string(input["status"]))
        step->status = SessionPlan::status(*word);
    step->title = input["subject"].toString(step->title);
    if (const auto wording = Json::string(input["activeForm"]))
        step->active = wording;
    return plan;
}

SessionPlan wrappingUp(SessionPlan plan)
{
    for (Step& step : plan.steps)
        step.status = Status::done;
    return plan;
}

SessionPlan progressing(const QJsonObject& input, SessionPlan plan)
{
    const auto changeFirst = [&](Status from, Status to) {
        if (const auto step = std::ranges::find(plan.steps, from, &Step::status); step != plan.steps.end())
            step->status = to;
    };
    const auto stepNumbered = [&](const QJsonValue& value) {
        // Calls count steps from 1, so 1 means steps[0]. A value that is missing or no number
        // reads as 0 and finds no step.
        const qint64 number = value.toInteger();
        return number >= 1 && number <= plan.steps.size() ? &plan.steps[number - 1] : nullptr;
    };

    // The active step must be finished before the next one starts: done, active, pending becomes
    // done, done, active. In the other order, a plan with no active step would have its first
    // pending step started and finished at once.
    if (input["advance"].toBool()) {
        changeFirst(Status::active, Status::done);
        changeFirst(Status::pending, Status::active);
    }
    for (const QJsonArray done = input["done"].toArray(); const QJsonValue number : done) {
        if (Step* step = stepNumbered(number))
            step->status = Status::done;
    }
    // Other active steps go back to pending, which leaves the started one as the only active step.
    // As this comes after `done`, a step named in both ends up active.
    if (Step* started = stepNumbered(input["start"])) {
        for (Step& step : plan.steps) {
            if (step.status == Status::active)
                step.status = Status::pending;
        }
        started->status = Status::active;
    }
    return plan;
}

std::optional<SessionPlan> updatingPlan(const QJsonObject& input, const std::optional<SessionPlan>& plan)
{
    const auto intro = plan ? plan->intro : std::nullopt;
    // A list under "plan" or "items" replaces all steps, and the earlier intro stays unless the
    // call brings its own. Without a list the call only moves steps along, which takes an existing
    // plan.
    if (const auto steps = JsonLists::objects(input["plan"])) {
        const QString explanation = input["explanation"].toString();
        return SessionPlan{explanation.isEmpty() ? intro : explanation, numbered(*steps, "step")};
    }
    if (const auto items = JsonLists::objects(input["items"]))
        return SessionPlan{input["intro"].isString() ? input["intro"].toString() : intro, numbered(*items, "content")};
    return plan ? std::optional(progressing(input, *plan)) : std::nullopt;
}

} // namespace

int SessionPlan::doneCount() const
{
    return int(std::ranges::count(steps, Status::done, &Step::status));
}

bool SessionPlan::finished() const
{
    // An empty plan has 0 of 0 steps done, and must not count as finished.
    return !steps.isEmpty() && doneCount() == steps.size();
}

std::optional<Step> SessionPlan::current() const
{
    return Lists::find(steps, &Step::status, Status::active);
}

Status SessionPlan::status(const QString& word)
{
    if (word == "completed" || word == "done")
        return Status::done;
    // Any other word, the empty one included, means pending.
    return word == "in_progress" || word == "active" ? Status::active : Status::pending;
}

std::optional<SessionPlan> SessionPlan::applying(const QString& tool, const QJsonObject& input,
                                                 const std::optional<SessionPlan>& plan)
{
    if (tool == "TodoWrite")
        return writingTodos(input, plan.value_or(SessionPlan()));
    if (tool == "TaskCreate")
        return creatingTask(input, plan.value_or(SessionPlan()));
    if (tool == "TaskUpdate")
        return updatingTask(input, plan.value_or(SessionPlan()));
    // There is nothing to wrap up without a plan, so such a call falls through to the end and
    // gives nothing.
    if (tool.endsWith("__wrap_up") && plan)
        return wrappingUp(*plan);
    if (tool == "update_plan" || tool.endsWith("__update_plan"))
        return updatingPlan(input, plan);
    return std::nullopt;
}

} // namespace lumvane
