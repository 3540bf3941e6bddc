/*
 * Fetches the registry's listing on construction, filters it for a query and installs agents from
 * it. The free coroutines `load` and `install` don't touch the store; their outcome arrives
 * through the callbacks given to `m_scope`. `m_adding` is set before an install starts and cleared
 * by either callback, which is what keeps installs to one at a time.
 */
#include "app/tools/AcpRegistryStore.h"

#include "base/Lines.h"
#include "base/Lists.h"
#include "base/LoginEnvironment.h"
#include "base/Names.h"
#include "base/Watch.h"

namespace lumvane {
namespace {

using AcpRegistry::Agent;
using AcpRegistry::Listing;

Task<Listing> load()
{
    co_return co_await AcpRegistry::list(co_await background(LoginEnvironment::load));
}

Task<> install(QString id)
{
    co_await AcpRegistry::add(id, co_await background(LoginEnvironment::load));
}

} // namespace

AcpRegistryStore::AcpRegistryStore()
{
    m_scope.run(
        load(), [this](const Listing& listing) { m_listing = listing; },
        [this](const QString& failure) { m_error = failure; });
}

QList<Agent> AcpRegistryStore::shown(const QString& query) const
{
    // An empty query matches every agent, since any string contains the empty one. Until the
    // listing is in, the result is empty.
    const QString wanted = Lines::trimmed(query.toLower());
    return Lists::filtered(listing().value_or(Listing()).agents, [&](const Agent& agent) {
        return QStringList{agent.name, agent.id, agent.description}.join(u' ').toLower().contains(wanted);
    });
}

void AcpRegistryStore::add(const Agent& agent)
{
    if (adding())
        return;
    m_adding = agent.id;
    m_error = std::nullopt;
    m_scope.run(
        install(agent.id), [this, id = agent.id] { markAdded(id); },
        [this, name = agent.name](const QString& failure) {
            m_error = Names::shown(name) + ": " + failure;
            m_adding = std::nullopt;
        });
}

void AcpRegistryStore::markAdded(const QString& id)
{
    modify(m_listing, [&](auto& listing) {
        // The `|=` keeps the mark of agents that were added earlier.
        for (Agent& agent : listing->agents)
            agent.added |= agent.id == id;
    });
    m_adding = std::nullopt;
}

} // namespace lumvane
