/*
 * Shows the page of one cloud agent: facts about its state, the result of a connection check, and
 * the chat with it. The texts and actions read the live agent, so they follow its changes. A check
 * fills m_diagnosis, and the card appears once that has a value. Checks and pauses run through
 * UserActions, which is also asked whether a pause or a test wake is underway, to disable its
 * button.
 */
#include "ui/cloud/CloudAgentView.h"

#include "app/cloud/CloudNeeds.h"
#include "app/roles/UserActions.h"
#include "base/Names.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/ShortAgo.h"
#include "ui/cloud/ChatThread.h"
#include "ui/cloud/CloudText.h"
#include "ui/cloud/PairingSteps.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"

namespace lumvane {
namespace {

using cloud::AgentDiagnosis;
using cloud::CloudAgent;

constexpr int widest = 760;

QString subtitle(const CloudAgent& agent)
{
    const auto kind = agent.hosted() ? std::optional<QString>("Cloud agent") : std::nullopt;
    return CloudText::subtitle({agent.stateLabel(), agent.runtimeLabel(), agent.role, kind});
}

// What the agent reports wins even while it is paused; "Paused" stands in only where it reports
// nothing.
QString doing(const CloudAgent& agent)
{
    return agent.doing.value_or(agent.paused() ? "Paused" : "Nothing right now");
}

QString checkIns(const CloudAgent& agent)
{
    // An agent that was never seen has no age to tell, and the date below must not be read.
    if (!agent.lastSeenAt)
        return agent.healthLabel();
    return agent.healthLabel() + ", last " + cloud::shortAgo(*agent.lastSeenAt, MinuteClock::now());
}

// The value is also the help text, so words cut off at the line limit can still be read in full.
// The fixed width of the label lines the values up from row to row.
Stack fact(const QString& label, const Value<QString>& value, int lines)
{
    return Row{make<Text>(label, TextStyle::detail).fixedWidth(80),
               make<Text>(value, TextStyle::compact).lines(lines).selectable().help(value)}
        .spacing(Space::rows)
        .alignBaseline();
}

Child diagnosisCard(Live<AgentDiagnosis> diagnosis)
{
    using Issue = AgentDiagnosis::Issue;
    const auto issueRow = [](Live<Issue> issue) -> Child {
        return Column{make<Text>(issue.of(&Issue::title), TextStyle::compact).medium(),
                      make<Text>(issue.of(&Issue::detail), TextStyle::detail)}
            .spacing(Space::stacked);
    };
    return Column{
        Row{make<StatusLight>([=] { return diagnosis->ok ? Theme::grass : Theme::coral; }),
            make<Text>(diagnosis.of(&AgentDiagnosis::summary), TextStyle::compact).medium()}
            .spacing(Space::parts),
        make<KeyedList<Issue>>(diagnosis.of(&AgentDiagnosis::issues), &Issue::id, issueRow).spacing(Space::parts),
    }
        .spacing(Space::parts)
        .padding(Space::rows)
        .fillWidth()
        .card();
}

// This holds its own copies of the page's state, so a failure is told even when the page is gone.
Task<> check(cloud::CloudStore& store, CloudAgent agent, Live<bool> checking,
             Live<std::optional<AgentDiagnosis>> diagnosis)
{
    checking.set(true);
    // The guard runs however the coroutine ends, so a failed check doesn't leave the button
    // disabled.
    const auto done = qScopeGuard([&] { checking.set(false); });
    // If diagnose fails, nothing is set and the card keeps the result of the check before.
    diagnosis.set(co_await store.diagnose(agent));
}

// Pausing and resuming take turns: a second press before the first is done would send the same change again.
QString pausing(const CloudAgent& agent)
{
    // One key for both directions, and one for each agent: a resume is held back by a pause that
    // is still underway, while other agents are not affected.
    return "pause " + agent.id.lower();
}

} // namespace

CloudAgentView::CloudAgentView(const CloudNeeds& needs, const Live<CloudAgent>& agent)
    : m_cloud(needs.cloud)
    , m_actions(needs.actions)
    , m_agent(agent)
    , m_feed(needs.cloud, *agent)
{
    // Holds the live agent, so a new name shows here too. The single arg() fills both places
    // marked %1.
    const auto nothingYet = [=] {
        return QString("Nothing between you and %1 in the chat yet. A message you send here tags %1, which hands it "
                       "over.")
            .arg(Names::shown(agent->name));
    };
    // The workspace can be missing, and the sentence then speaks of "the workspace".
    const auto audience = [&cloud = needs.cloud] {
        const auto workspace = cloud.workspace();
        return "Posts in " + (workspace ? workspace->label() : "the workspace")
            + " chat, where every member and agent can read it.";
    };

    title([agent] { return Names::shown(agent->name); }, agent.of(subtitle));
    addActions();
    // The false that ends the Words makes the chat show its empty text at once, without a spinner.
    body(Column{
        Column{facts(), make<IfPresent<AgentDiagnosis>>(m_diagnosis, diagnosisCard)}
            .spacing(Space::group)
            .padding(Space::cards)
            .maxWidth(widest),
        make<Divider>(),
        make<ChatThread>(
            m_feed,
            ChatThread::Words{nothingYet, [=] { return "Message " + Names::shown(agent->name); }, audience, false}),
    }
             .spacing(0));
}

void CloudAgentView::addActions()
{
    // The handlers outlive this function. Capturing `store` by reference is sound because it names
    // the store itself and not a local object.
    cloud::CloudStore& store = m_cloud;
    // This one is a local object, so the lambdas that use it copy it with [=]; by reference it
    // would be gone when they run.
    const auto paused = m_agent.of(&CloudAgent::paused);
    actions({
        make<HeaderButton>([this] { return *m_checking ? "Checking" : "Check connection"; }, HeaderIcon::pulse,
                           [&] { m_actions.attempt(check(store, *m_agent, m_checking, m_diagnosis)); })
            .enabledWhen([this] { return !*m_checking; }),
        make<HeaderButton>([this] { return *m_wakeSent ? "Wake sent" : "Send test wake"; }, HeaderIcon::bell,
                           [&] { PairingSteps::sendTestWake(store, m_actions, m_agent->id, m_wakeSent); })
            .help("Wake it once, to see that it hears. The result shows under Check connection.")
            .enabledWhen([=, this] {
                // Held back after a wake was sent, while the agent is paused, and while a wake to
                // this agent is still on its way.
                return !*m_wakeSent && !paused() && !PairingSteps::sendingTestWake(m_actions, m_agent->id);
            })
            .visibleWhen(m_agent.of(&CloudAgent::hosted)),
        make<HeaderButton>([=] { return paused() ? "Resume" : "Pause"; },
                           [=] { return paused() ? HeaderIcon::play : HeaderIcon::pause; },
                           [&] {
                               // The agent is copied at the press, so the change sent is the
                               // opposite of its state at that moment, even if the live one moves
                               // on meanwhile.
                               m_actions.attemptOnce(pausing(*m_agent), [&store, agent = *m_agent] {
                                   return store.setPaused(agent, !agent.paused());
                               });
                           })
            .titled()
            .help([=] { return paused() ? "Let it take work again" : "Stop it taking work until you resume it"; })
            .enabledWhen([this] { return !m_actions.underway(pausing(*m_agent)); }),
    });
}

Child CloudAgentView::facts() const
{
    // The member pointer names the field, which is read afresh each time. A row therefore appears
    // when its field is filled in and goes when it is null or empty.
    const auto ifGiven = [this](const QString& label, std::optional<QString> CloudAgent::* field, int lines) {
        const auto value = [=, this] { return ((*m_agent).*field).value_or(QString()); };
        return fact(label, value, lines).visibleWhen([=] { return !value().isEmpty(); });
    };
    return Column{
        fact("Doing", m_agent.of(doing), 1),
        fact("Check-ins", m_agent.of(checkIns), 1),
        ifGiven("Set up for", &CloudAgent::purpose, 2),
        ifGiven("Good at", &CloudAgent::goodAt, 3),
    }
        .spacing(Space::parts);
}

} // namespace lumvane
