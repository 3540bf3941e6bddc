/*
 * Checks when a policy keeps the computer awake, how that policy is stored, and how the text that
 * marks the lid switch as held is read. Decisions are compared whole, reason included, so a change
 * of wording fails as surely as a change of outcome. The storage and lid tests also go through the
 * settings and a file in the home folder.
 */
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Settings.h"
#include "core/resources/KeepAwakePolicy.h"
#include "core/resources/LidSwitch.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using enum KeepAwakePolicy::Mode;

TEST(KeepAwakePolicy, Decides)
{
    const QDateTime now = Dates::fromSeconds(1'800'000'000);
    const QDateTime later = now.addSecs(3600);
    const QString forever = "Awake until you turn it off";
    const KeepAwakePolicy lid{.mode = always, .lidClosed = true};
    const auto asleep = [](const QString& why) { return KeepAwakePolicy::Decision{.reason = "Sleeps as usual" + why}; };

    // Positional state values are the time, whether there is mains power, and the battery
    // percentage. The lid rows differ only in the last two: at 19% on power the lid flag stays
    // false, at 20% it turns true, and on battery it is false even at 20%.
    const std::tuple<KeepAwakePolicy, KeepAwakePolicy::State, KeepAwakePolicy::Decision> cases[] = {
        {{.mode = off, .until = now}, {now}, asleep("")},
        {{.mode = off, .until = later}, {now}, {true, false, false, "Awake until " + Format::time(later)}},
        {{}, {.agentsWorking = true}, asleep(": not taking sessions")},
        {{.keepDisplayOn = true}, {.takingSessions = true}, {true, true, false, "Awake while it takes sessions"}},
        {{.mode = whileAgentsWork, .keepDisplayOn = true}, {.takingSessions = true}, asleep(": no agent is working")},
        {{.mode = whileAgentsWork}, {.agentsWorking = true}, {true, false, false, "Awake while agents work"}},
        {{.mode = always, .onlyOnPower = true}, {now, false, 15}, asleep(": on battery")},
        {{.until = later}, {now, false, 19}, asleep(": battery under 20%")},
        {{.mode = always, .minBattery = 0}, {now, false, 1}, {true, false, false, forever}},
        {lid, {now, false, 20}, {true, false, false, forever}},
        {lid, {now, false}, {true, false, false, forever}},
        {lid, {now, true, 19}, {true, false, false, forever}},
        {lid, {now, true, 20}, {true, false, true, forever}},
        {lid, {now, true}, {true, false, true, forever}},
    };
    for (int row = 0; const auto& [policy, state, decision] : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(policy.evaluate(state), decision);
    }
}

TEST(KeepAwakePolicy, IsStoredWholeOrNotAtAll)
{
    // The time is stored as seconds since 2001, so 60 seconds past that point must appear as
    // "until":60.
    const KeepAwakePolicy policy{
        .mode = always, .until = Dates::fromSeconds(Dates::secondsTo2001 + 60), .minBattery = 5};
    policy.save();
    Preferences::shared().reload();
    EXPECT_EQ(KeepAwakePolicy::load(), policy);
    QJsonObject stored = settings().keepAwakePolicy();
    EXPECT_EQ(
        Json::compact(stored),
        R"({"keepDisplayOn":false,"lidClosed":false,"minBattery":5,"mode":"always","onlyOnPower":false,"until":60})");

    // One missing key voids the whole record: the load gives the default policy, not a mix of
    // stored and default values.
    stored.remove("minBattery");
    settings().keepAwakePolicy.setValue(stored);
    EXPECT_EQ(KeepAwakePolicy::load(), KeepAwakePolicy());
}

TEST(LidSwitch, TellsWhoHoldsIt)
{
    using enum LidSwitch::Holder::Kind;
    // 4294967338 is 2^32 + 42, which would pass for process 42 if it were cut to 32 bits. 43 is
    // well formed, but the check given here calls it dead.
    const std::pair<QString, LidSwitch::Holder> cases[] = {
        {"  7\n", {me}}, {"+42", {other, 42}}, {"43", {stale}},  {"", {stale}},
        {"0", {stale}},  {"-5", {stale}},      {"42x", {stale}}, {"4294967338", {stale}},
    };
    for (const auto& [text, holder] : cases)
        EXPECT_EQ(LidSwitch::holder(text, 7, [](int pid) { return pid != 43; }), holder) << text;

    // Without the file nobody holds the switch; process 1 is always running, so its number reads
    // as another holder.
    EXPECT_EQ(LidSwitch::holder().kind, nobody);
    writeInHome(".lumvane/lid-held", "1");
    EXPECT_EQ(LidSwitch::holder(), (LidSwitch::Holder{other, 1}));
}

} // namespace
} // namespace lumvane::test
