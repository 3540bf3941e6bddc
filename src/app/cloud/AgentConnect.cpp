/*
 * Creates an agent under a name chosen against those in use, then delivers its setup prompt. An
 * app with a tool gets a terminal started here; another gets the prompt through the clipboard and,
 * where there is one, a link. What became of the delivery is returned beside the created agent.
 */
#include "app/cloud/AgentConnect.h"

#include "base/Lists.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/ConnectLink.h"
#include "platform/Links.h"

namespace lumvane::AgentConnect {
namespace {

using namespace cloud;

Task<QStringList> namesInUse(CloudStore& store)
{
    const auto target = store.addTarget();
    if (!target)
        co_return QStringList();
    // When the list can't be had, no name counts as taken, and adding the agent goes on.
    const auto agents = co_await attempt(store.agentsIn(target->id));
    co_return Lists::mapped(agents.value_or(QList<CloudAgent>()), &CloudAgent::name);
}

Task<Delivery> startHere(RuntimeStore& runtime, ConnectApp app, QString prompt)
{
    // The caller has checked that the app has a tool, which is dereferenced here.
    const NewAgent agent{.argv = {*app.tool},
                         .task = prompt,
                         .cwd = settings().newAgentFolder(),
                         .typeTask = true,
                         .taskLabel = ConnectLink::label(prompt)};
    // The agent already exists in the workspace by now, so a failed start becomes part of the
    // result, and the caller still gets the created agent.
    try {
        const QString address = co_await runtime.start(agent);
        co_return Delivery{.kind = Delivery::Kind::started, .address = address};
    } catch (const std::exception& error) {
        co_return Delivery{.kind = Delivery::Kind::failed,
                           .failure = app.title + " didn't start here: " + describe(error)};
    }
}

} // namespace

Task<Joined> add(CloudStore& cloud, RuntimeStore& runtime, ConnectApp app, Copy copy)
{
    const QString name = app.agentName(co_await namesInUse(cloud));
    const CreatedAgent created = co_await cloud.createAgent(name, app.runtime);
    const Delivery delivery =
        co_await (app.tool ? startHere(runtime, app, created.prompt) : open(app, created.prompt, copy));
    co_return Joined{app, created, delivery};
}

Task<Delivery> open(ConnectApp app, QString prompt, Copy copy)
{
    copy(prompt);
    const ConnectLaunch launch = co_await ConnectLink::launch(app, prompt);
    const bool opened = launch.link && Links::open(*launch.link);
    // Only a prefilled link that did open spares the user the pasting.
    if (opened && launch.kind == ConnectLaunch::Kind::prefilled)
        co_return Delivery{.kind = Delivery::Kind::prefilled};
    co_return Delivery{.kind = Delivery::Kind::pasted, .opened = opened};
}

} // namespace lumvane::AgentConnect
