/*
 * Asks a paired computer for its running agents and lists them as cards, with the panel of the
 * picked one below its card. m_report holds the request and its answer; load() starts it when the
 * computer comes online, from the header, and again after an agent has ended. m_picked holds one
 * agent id for the whole block, so opening one panel closes another.
 */
#include "ui/cloud/LiveAgentsBlock.h"

#include "base/Names.h"

#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "ui/cloud/CloudText.h"
#include "ui/cloud/ComputerParts.h"
#include "ui/cloud/LiveAgentPanel.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using cloud::LiveAgent;

Color light(const LiveAgent& agent)
{
    // Working is tested first, so an agent that works is green whatever waitingOnYou() says.
    if (agent.status == LiveAgent::Status::working)
        return Theme::grass;
    return agent.waitingOnYou() ? Theme::gold : Theme::muted;
}

QString detailLine(const LiveAgent& agent)
{
    const auto tool = agent.tool ? std::optional(cloud::Runtimes::label(*agent.tool)) : std::nullopt;
    return CloudText::detail({tool, agent.statusText(), agent.title});
}

} // namespace

LiveAgentsBlock::LiveAgentsBlock(cloud::CloudStore& cloud, const Live<cloud::Computer>& computer)
    : m_cloud(cloud)
    , m_machine(computer->id)
    , m_report([this](CancelToken token) { return m_cloud.liveAsk(m_machine, "list", {}, token); })
{
    // Initially::call also runs the handler during construction, so a computer that is online
    // already is asked at once. Going offline cancels the request on its way.
    onChange(
        this, computer.of(&cloud::Computer::online), [this](bool online) { online ? load() : m_report.cancel(); },
        Initially::call);
    Column{
        ComputerParts::header("Live agents", computer, m_report, [this] { load(); }),
        ComputerParts::answer(
            computer, m_report, "live agents", [=] { return "Asking " + Names::shown(computer->name) + "…"; },
            [this] { return agents(); }),
    }
        .spacing(Space::parts)
        .attachTo(this);
}

Child LiveAgentsBlock::agents()
{
    // An answer without agents reads as an empty list, which brings up the line that none are
    // running.
    const auto listed = [this] { return m_report.answer().agents.value_or(QList<LiveAgent>()); };
    return Column{
        make<Text>("No agents are running here.", TextStyle::detail).visibleWhen([=] { return listed().isEmpty(); }),
        make<KeyedList<LiveAgent>>(listed, &LiveAgent::id, [this](Live<LiveAgent> agent) { return agentRow(agent); })
            .spacing(Space::parts),
    };
}

Child LiveAgentsBlock::agentRow(const Live<LiveAgent>& agent)
{
    // With agent A picked, a click on B moves the pick to B, and a second click on B clears it.
    // Keeping the id rather than a row lets the pick outlast a reload of the list.
    const auto picked = [=, this] { return *m_picked == agent->id; };
    const auto panel = [=, this](bool open) {
        return open ? Child(make<LiveAgentPanel>(m_cloud, m_machine, agent, [this] { load(); })) : Child();
    };
    return Column{
        ComputerParts::cardButton(
            ComputerParts::statusLine(agent.of(light), agent.of(&LiveAgent::displayName), agent.of(detailLine),
                                      [=] { return agent->status == LiveAgent::Status::working; })
                .add(make<Text>([=] { return agent->cwd.value_or(QString()); }, TextStyle::caption)
                         .mono()
                         .lines(1, Qt::ElideLeft)),
            [=, this] { m_picked.set(picked() ? std::nullopt : std::optional(agent->id)); }),
        make<Switcher>(picked, panel),
    }
        .spacing(Space::parts);
}

} // namespace lumvane
