/*
 * Shows GitHub access over SSH as one row whose title, caption and control all follow the phase of
 * GitSetupStore. A press on the button hands over to the store's run(), and its error shows in a
 * line below the row.
 */
#include "ui/setup/GitSetupRow.h"

#include "ui/kit/Kit.h"

namespace lumvane {

using Phase = GitSetupStore::Phase;

GitSetupRow::GitSetupRow(const Value<bool>& signedIn, cloud::SupabaseClient& client,
                         std::optional<GitSetup::GitHub> github)
    : m_store(client, std::move(github))
{
    // The spinner shows under this test and the button under its opposite, so one takes the
    // other's place and a second run can't be pressed while the first is working.
    const auto busy = [this] { return m_store.phase() == Phase::checking || m_store.phase() == Phase::working; };
    const Child control = Row{
        make<Spinner>().visibleWhen(busy),
        make<Button>([this] { return m_store.phase() == Phase::ready ? "Set Up Again" : "Set Up Git"; },
                     [this] { m_store.run(); })
            .enabledWhen(signedIn)
            .visibleWhen(std::not_fn(busy)),
    };
    Column{
        make<BandRow>([this] { return title(); }, [=, this] { return caption(signedIn()); }, control),
        make<ErrorLine>([this] { return m_store.error(); }).padding(0, 0, 0, Space::items),
    }
        .spacing(0)
        .attachTo(this);
}

QString GitSetupRow::title() const
{
    if (m_store.phase() == Phase::ready)
        return "Connected to GitHub as " + m_store.login();
    return m_store.phase() == Phase::working ? "Setting up Git" : "GitHub on this computer";
}

// The phase is tested before the sign-in: a computer that is set up still reads as connected after
// the user signs out, though Set Up Again is then disabled. While checking, a signed-in user sees
// the long explanation at the end.
QString GitSetupRow::caption(bool signedIn) const
{
    if (m_store.phase() == Phase::ready)
        return m_store.note().value_or("This computer pushes and pulls GitHub repositories over SSH.");
    if (m_store.phase() == Phase::working)
        return GitSetup::label(m_store.step());
    if (!signedIn)
        return "Sign in to Lumvane to set up Git on this computer.";
    return "Makes an SSH key on this computer, adds it to your GitHub account and fills in Git's name and email. "
           "You press Authorize once on GitHub. The key stays on this computer and Lumvane keeps no GitHub token.";
}

} // namespace lumvane
