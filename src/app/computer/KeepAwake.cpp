#include "app/computer/KeepAwake.h"

#include "base/Files.h"
#include "base/Watch.h"
#include "base/Workers.h"
#include "core/resources/LidSwitch.h"

namespace lumvane {
namespace {

using Holder = LidSwitch::Holder::Kind;

constexpr Duration tickInterval = 30s;

const QString reason = "Lumvane keeps this computer awake";

// The marker of who holds the lid switch is read and written one step at a time, in the order of the holds and
// releases, so that a release never takes away the marker of the hold that followed it.
const Workers& markerSteps()
{
    static const Workers worker(1);
    return worker;
}

// Removes the marker when it is `whose`.
void removeMarker(Holder whose)
{
    if (LidSwitch::holder().kind == whose)
        Files::remove(LidSwitch::marker());
}

// A refusal is not reported: the next tick asks again.
Task<> keep(Inhibitor& inhibitor, bool on)
{
    if (on)
        co_await attempt(inhibitor.hold());
    else
        inhibitor.release();
}

} // namespace

KeepAwake::KeepAwake()
    : KeepAwake(Dates::now, [] { return PowerSource::read(); })
{
}

KeepAwake::KeepAwake(Clock clock, std::function<PowerSource()> power)
    : m_clock(std::move(clock))
    , m_power(std::move(power))
    , m_policy(KeepAwakePolicy::load())
    , m_system(Inhibitor::Kind::idleSleep, reason)
    , m_display(Inhibitor::Kind::displaySleep, reason)
    , m_lid(Inhibitor::Kind::lidSwitch, reason)
{
}

void KeepAwake::start()
{
    launch(markerSteps().run([] { removeMarker(Holder::stale); }));
    m_poller.start(tickInterval, [this] { return apply(); });
}

void KeepAwake::stop()
{
    m_poller.stop();
    m_scope.restart();
    m_system.release();
    m_display.release();
    releaseLid();
}

void KeepAwake::tick()
{
    m_poller.trigger();
}

void KeepAwake::setPolicy(const KeepAwakePolicy& policy)
{
    if (m_policy.value().lidClosed && !policy.lidClosed)
        m_lidError = std::nullopt;
    m_policy = policy;
    policy.save();
    tick();
}

std::optional<QDateTime> KeepAwake::timedUntil() const
{
    const auto until = policy().until;
    return until > m_clock() ? until : std::nullopt;
}

Task<> KeepAwake::enableLid()
{
    m_lidError = std::nullopt;
    try {
        Inhibitor probe(Inhibitor::Kind::lidSwitch, reason);
        co_await m_scope(probe.hold());
    } catch (const Failure& refusal) {
        m_lidError = describe(refusal);
        co_return;
    }
    m_lidReady = true;
    KeepAwakePolicy changed = policy();
    changed.lidClosed = true;
    setPolicy(changed);
}

Task<> KeepAwake::apply()
{
    if (policy().until && !timedUntil()) {
        modify(m_policy, [](KeepAwakePolicy& changed) { changed.until.reset(); });
        policy().save();
    }
    const PowerSource power = co_await m_scope(background(m_power));
    const Decision wanted =
        policy().evaluate({m_clock(), power.onPower, power.battery, takingSessions(), agentsWorking()});
    co_await m_scope(keep(m_system, wanted.system));
    co_await m_scope(keep(m_display, wanted.display));
    co_await lid(wanted.lid);
    m_decision = wanted;
}

Task<> KeepAwake::lid(bool on)
{
    m_lidHeldElsewhere = co_await m_scope(markerSteps().run([] { return LidSwitch::holder().kind; })) == Holder::other;
    if (!on)
        releaseLid();
    if (!on || lidHeldElsewhere() || m_lid.held() || !m_lidReady)
        co_return;
    try {
        co_await m_scope(m_lid.hold());
        co_await m_scope(markerSteps().run([pid = QCoreApplication::applicationPid()] {
            Files::write(LidSwitch::marker(), QByteArray::number(pid));
        }));
        m_lidError = std::nullopt;
    } catch (const Failure& failure) {
        // A hold that the marker doesn't name would go unseen by other copies, and the error would be wrong.
        m_lid.release();
        // Asked again only when the user turns lid-closed working on again.
        m_lidReady = false;
        m_lidError = describe(failure);
    }
}

void KeepAwake::releaseLid()
{
    m_lid.release();
    launch(markerSteps().run([] { removeMarker(Holder::me); }));
}

} // namespace lumvane
