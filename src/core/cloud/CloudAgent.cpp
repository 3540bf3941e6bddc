#include "core/cloud/CloudAgent.h"

#include "base/Words.h"
#include "core/cloud/Runtimes.h"

namespace lumvane::cloud {

const QSet<QString>& CloudAgent::hostedRuntimes()
{
    static const QSet<QString> runtimes{"vore", "hermes", "openclaw", "dots", "grok_bot", "instinct", "hark", "other"};
    return runtimes;
}

QString CloudAgent::stateLabel() const
{
    static const QHash<QString, QString> activities{
        {"asleep", "Asleep"},   {"waiting_for_owner", "Needs you"}, {"working", "Working"}, {"thinking", "Thinking"},
        {"blocked", "Blocked"},
    };
    if (paused())
        return "Paused";
    if (!checkedIn())
        return "Not checked in yet";
    if (health == "silent" || health == "abandoned")
        return "Asleep";
    return activities.value(activity, "Idle");
}

QString CloudAgent::healthLabel() const
{
    static const QHash<QString, QString> labels{
        {"healthy", "Checking in"},
        {"new", "Not checked in yet"},
        {"late", "Late to check in"},
        {"silent", "No check-in for a day"},
        {"abandoned", "No check-in for 2 weeks"},
        {"paused", "Paused"},
    };
    return labels.value(health, Words::capitalized(health));
}

QString CloudAgent::runtimeLabel() const
{
    return Runtimes::label(runtime);
}

} // namespace lumvane::cloud
