/*
 * Puts an agent's health and activity into words for the screens. The state label and idle() weigh
 * the same facts, pause first, then check-in, health and activity, so a change to one has to be
 * made in the other.
 */
#include "core/cloud/CloudAgent.h"

#include "base/Words.h"
#include "core/cloud/Runtimes.h"

namespace lumvane::cloud {

const QSet<QString>& CloudAgent::hostedRuntimes()
{
    static const QSet<QString> runtimes{"vore", "hermes", "openclaw", "dots", "grok_bot", "instinct", "hark", "other"};
    return runtimes;
}

namespace {

// Activity::idle is left out because idle() takes whatever has no entry here for idle, as
// stateLabel() does with its fallback. A label added here also stops that activity from counting
// as idle.
const QHash<CloudAgent::Activity, QString>& activityLabels()
{
    using Activity = CloudAgent::Activity;
    static const QHash<Activity, QString> labels{
        {Activity::asleep, "Asleep"},   {Activity::waiting_for_owner, "Needs you"},
        {Activity::working, "Working"}, {Activity::thinking, "Thinking"},
        {Activity::blocked, "Blocked"},
    };
    return labels;
}

} // namespace

QString CloudAgent::stateLabel() const
{
    if (paused())
        return "Paused";
    if (!checkedIn())
        return "Not checked in yet";
    // Comes before the activity, which may be out of date: a silent agent last seen working is
    // "Asleep".
    if (health == Health::silent || health == Health::abandoned)
        return "Asleep";
    return activity.valueIn(activityLabels(), QString("Idle"));
}

bool CloudAgent::idle() const
{
    const auto known = activity.known();
    return !paused() && checkedIn() && health != Health::silent && health != Health::abandoned
        && !(known && activityLabels().contains(*known));
}

QString CloudAgent::healthLabel() const
{
    static const QHash<Health, QString> labels{
        {Health::healthy, "Checking in"},
        {Health::new_, "Not checked in yet"},
        {Health::late, "Late to check in"},
        {Health::silent, "No check-in for a day"},
        {Health::abandoned, "No check-in for 2 weeks"},
        {Health::paused, "Paused"},
    };
    // Health::quarantined has no entry, so it shows as its own word, capitalized, like any word
    // the backend adds.
    return health.valueIn(labels, Words::capitalized(health.text()));
}

QString CloudAgent::runtimeLabel() const
{
    return Runtimes::label(runtime);
}

} // namespace lumvane::cloud
