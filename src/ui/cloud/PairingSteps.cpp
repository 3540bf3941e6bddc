/*
 * Follows the pairing of one agent through m_pairing and shows the step it has reached. Each
 * asking device gets a row of its own, and an answer to it refreshes the state, from which the
 * status line and the wake test are read. The wake test appears once a device is paired. Sending a
 * wake runs through UserActions under a name made from the agent's id, so other views can send one
 * and see that it is underway.
 */
#include "ui/cloud/PairingSteps.h"

#include "app/roles/UserActions.h"
#include "core/cloud/CloudStore.h"
#include "ui/cloud/PairRequestRow.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using cloud::Pairing;

// The order decides. Requests come first, as their rows already say what to do. An approval comes
// before a pairing, so when one device is paired and another has just been approved, the line
// tells of the second.
QString status(const Pairing& pairing, const QString& name)
{
    if (!pairing.requests.isEmpty())
        return {};
    if (pairing.approved)
        return "Approved " + pairing.approved->device + ". Waiting for it to collect its key.";
    if (pairing.paired)
        return "Paired with " + pairing.paired->device + '.';
    return "Waiting for " + name + " to show a code and a device name. The code lasts 10 minutes.";
}

Child sentence(const Value<QString>& text, const Value<bool>& good)
{
    return make<Text>(text, TextStyle::detail).color([good] { return good() ? Theme::grass : Theme::muted; });
}

// Sending and asking whether a wake is underway must use the same name, or the button would stay
// enabled during a wake.
QString testWake(const Uuid& agent)
{
    return "test wake " + agent.lower();
}

// A coroutine with its own parameters keeps them in its frame, while the captures of a lambda
// coroutine would go with the lambda. `sent` is set only once the wake has come back without
// throwing.
Task<> wake(cloud::CloudStore* cloud, Uuid agent, Live<bool> sent)
{
    co_await cloud->sendTestWake(agent);
    sent.set(true);
}

} // namespace

void PairingSteps::sendTestWake(cloud::CloudStore& cloud, UserActions& actions, Uuid agent, Live<bool> sent)
{
    actions.attemptOnce(testWake(agent), [cloud = &cloud, agent, sent] { return wake(cloud, agent, sent); });
}

bool PairingSteps::sendingTestWake(const UserActions& actions, const Uuid& agent)
{
    return actions.underway(testWake(agent));
}

PairingSteps::PairingSteps(cloud::CloudStore& cloud, UserActions& actions, const Uuid& agent, const QString& name)
    : m_pairing(cloud, agent)
{
    const auto row = [=, this, &cloud, &actions](const Live<Pairing::Request>& request) -> Child {
        return make<PairRequestRow>(cloud, actions, request, name, [this] { m_pairing.refresh(); });
    };
    const auto paired = [this] { return m_pairing.state().paired.has_value(); };
    // With no test recorded, the state is that of a default WakeTest, so the functions below need
    // no case for it.
    const auto wakeState = [this] { return m_pairing.state().wakeTest.value_or(Pairing::WakeTest()).state; };
    const auto woke = [=] { return wakeState() == Pairing::WakeTest::State::passed; };
    // States without a text of their own fall back to the sentence that invites a test.
    const auto wakeText = [=] {
        return Pairing::wakeTestText(wakeState())
            .value_or(name + " runs a wake test as its last step. You can also send one yourself.");
    };
    Column{
        make<KeyedList<Pairing::Request>>([this] { return m_pairing.state().requests; }, &Pairing::Request::id, row)
            .spacing(Space::rows),
        sentence([=, this] { return status(m_pairing.state(), name); },
                 [=, this] { return paired() && !m_pairing.state().approved; }),
        Column{sentence(wakeText, woke),
               make<Button>("Send test wake", [=, &cloud, &actions] { sendTestWake(cloud, actions, agent); })
                   .enabledWhen([=, &actions] { return !sendingTestWake(actions, agent); })
                   .visibleWhen([=] { return !woke(); })}
            .spacing(Space::rows)
            .visibleWhen(paired),
    }
        .spacing(Space::rows)
        .attachTo(this);
}

} // namespace lumvane
