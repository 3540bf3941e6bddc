/*
 * Decides from a snapshot of the computer's state whether it must stay awake, and loads and saves
 * the rules for that. evaluate() first asks wish() what the user wants, then lets the power source
 * overrule it, and only then adds the display and the lid. It changes nothing itself.
 */
#include "core/resources/KeepAwakePolicy.h"

#include "base/ThreadRule.h"
#include "core/resources/ResourcesLog.h"

#include "base/Format.h"
#include "base/Settings.h"

namespace lumvane {
namespace {

using Decision = KeepAwakePolicy::Decision;

// Shared by load() and save(), since a date written in one style would be misread in another.
constexpr Json::Style storedStyle{.dates = Json::Style::Dates::secondsSince2001};

Decision awake(const QString& when)
{
    return {.system = true, .reason = "Awake " + when};
}

Decision asleep(const QString& why)
{
    return {.reason = "Sleeps as usual: " + why};
}

// What the user asks for, before the power source has its say.
Decision wish(const KeepAwakePolicy& policy, const KeepAwakePolicy::State& state)
{
    using enum KeepAwakePolicy::Mode;
    // An absent time compares as less than any date, so it never holds. A time that has passed
    // leaves the decision to the mode.
    if (policy.until > state.now)
        return awake("until " + Format::time(*policy.until));
    switch (policy.mode) {
    case whileTakingSessions:
        return state.takingSessions ? awake("while it takes sessions") : asleep("not taking sessions");
    case whileAgentsWork:
        return state.agentsWorking ? awake("while agents work") : asleep("no agent is working");
    case always:
        return awake("until you turn it off");
    case off:
        break;
    }
    return {};
}

} // namespace

KeepAwakePolicy KeepAwakePolicy::load()
{
    CALLED_ON(main);
    const QJsonObject stored = settings().keepAwakePolicy();
    const auto policy = Json::tryDecode<KeepAwakePolicy>(stored, storedStyle);
    if (!policy && !stored.isEmpty())
        qCDebug(resourcesLog) << "Keep-awake policy: took the defaults for a stored one that doesn't read";
    return policy.value_or(KeepAwakePolicy());
}

void KeepAwakePolicy::save() const
{
    CALLED_ON(main);
    settings().keepAwakePolicy.setValue(Json::encode(*this, storedStyle).toObject());
}

Decision KeepAwakePolicy::evaluate(const State& state) const
{
    Decision decision = wish(*this, state);
    // The display and the lid stay false whenever the system may sleep.
    if (!decision.system)
        return decision;

    // An unknown charge counts as under no limit.
    const auto batteryUnder = [&](int percent) { return state.battery && *state.battery < percent; };
    if (!state.onPower && onlyOnPower)
        return asleep("on battery");
    if (!state.onPower && minBattery > 0 && batteryUnder(minBattery))
        return asleep("battery under " + QString::number(minBattery) + "%");

    decision.display = keepDisplayOn;
    // The lid needs more than the rest: at 15% on power, the system stays awake but the lid isn't
    // held.
    decision.lid = lidClosed && state.onPower && !batteryUnder(lidMinBattery);
    return decision;
}

} // namespace lumvane
