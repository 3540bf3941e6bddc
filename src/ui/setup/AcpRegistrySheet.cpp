/*
 * Shows the ACP Registry in a sheet with a search field on top and, below it, an error, a loader
 * or the agents. The store holds the listing and the progress of an addition, and the sheet holds
 * only the query. The shown rows are computed from both, so typing narrows the list without
 * rebuilding the sheet around it.
 */
#include "ui/setup/AcpRegistrySheet.h"

#include "base/Names.h"

#include "ui/art/Glyphs.h"
#include "ui/art/PixelGlyph.h"
#include "ui/kit/Kit.h"
#include "ui/setup/SetupStatus.h"

namespace lumvane {
namespace {

using AcpRegistry::Agent;
using AcpRegistry::Listing;

Stack centred(const Child& content)
{
    return Column{content}.alignCenter().alignMiddle().fill();
}

} // namespace

AcpRegistrySheet::AcpRegistrySheet()
{
    // The loader shows only while there is neither a listing nor an error, so a failed load
    // doesn't leave it running. The error line is independent of the listing and can stand above
    // it.
    setBody(Column{
        header(),
        make<Divider>(),
        make<ErrorLine>([this] { return m_store.error(); }).padding(Space::block, Space::items),
        centred(Row{make<PixelLoader>(), make<Text>("Loading the ACP Registry").muted()}).visibleWhen([this] {
            return !m_store.listing() && !m_store.error();
        }),
        make<IfPresent<Listing>>([this] { return m_store.listing(); },
                                 std::bind_front(&AcpRegistrySheet::listed, this)),
    }
                .spacing(0)
                .fixedSize(600, 520));
}

Child AcpRegistrySheet::header()
{
    // Counts the whole listing, not the matches: with 12 agents it says "Search 12 agents"
    // whatever is typed.
    const auto placeholder = [this] {
        const auto listing = m_store.listing();
        return listing ? QString("Search %1 agents").arg(listing->agents.size()) : QString("Search agents");
    };
    return Row{
        make<PixelGlyph>(Glyphs::magnifier, 1.5, Theme::muted),
        make<TextField>(placeholder, m_query).plain().fontSize(TextStyle::query.size).focused(),
        cancelButton("Done"),
    }
        .spacing(Space::rows)
        .padding(Space::block, Space::group);
}

Child AcpRegistrySheet::listed(const Live<Listing>& listing)
{
    // The rows, the scroll area and the empty text all go by this one function, so exactly one of
    // list and text is in sight.
    const auto shown = [this] { return m_store.shown(*m_query); };
    const auto none = [shown] { return shown().isEmpty(); };
    // Chosen as the listing is built: an empty listing gets its own words, as no query could find
    // anything in it.
    const QString emptyText = listing->agents.isEmpty()
        ? "No agents in the ACP Registry can be installed on this computer."
        : "No agents match";
    auto& rows = make<KeyedList<Agent>>(shown, &Agent::id, std::bind_front(&AcpRegistrySheet::row, this)).lazy();
    return Column{
        make<Text>("Offline: showing the list as it was last fetched.", TextStyle::detail)
            .padding(Space::block, Space::items, Space::block, 0)
            .visibleWhen(listing.of(&Listing::offline)),
        make<ScrollArea>(Column{rows}.padding(Space::block, 0)).visibleWhen(std::not_fn(none)),
        centred(make<Text>(emptyText).muted()).visibleWhen(none),
    }
        .spacing(0)
        .fill();
}

Child AcpRegistrySheet::row(const Live<Agent>& agent)
{
    // The store names the one agent being added. Its row shows the progress, while the Add buttons
    // of the other rows stay in place but disabled.
    const auto installing = [=, this] { return m_store.adding() == agent->id; };
    const Child about =
        Column{
            Row{make<Text>(Names::shown(agent->name), TextStyle::strong).lines(1),
                make<Text>(agent->version + " · " + agent->installedWith(), TextStyle::caption).lines(1)},
            make<Text>(agent->description, TextStyle::detail).lines(2),
        }
            .spacing(Space::stacked)
            .fillWidth();
    // Add gives way to "Installing" while this agent is being added, and to "Added" once it is.
    // The click passes on the agent as it is at that moment.
    return Column{
        Row{
            about,
            SetupStatus::light("Added", Theme::grass).visibleWhen(agent.of(&Agent::added)),
            SetupStatus::working("Installing").visibleWhen(installing),
            make<Button>("Add", [=, this] { m_store.add(*agent); })
                .primary()
                .named("Add " + Names::shown(agent->name))
                .rigid()
                .enabledWhen([this] { return !m_store.adding(); })
                .visibleWhen([=] { return !agent->added && !installing(); }),
        }
            .spacing(Space::group)
            .padding(0, Space::rows),
        make<Divider>(),
    }
        .spacing(0);
}

} // namespace lumvane
