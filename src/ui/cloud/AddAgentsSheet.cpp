/*
 * Shows a sheet that leads from a catalog of agent kinds to the setup of the one that was added.
 * Signed out, it holds a sign-in prompt; signed in, it holds the catalog until m_joined has a
 * value, and then the JoinPanel. Pressing a card runs add, which marks the kind in m_adding and
 * ends by filling m_joined or m_error. A change of sign-in or workspace raises m_left, by which a
 * late result is recognized and not shown.
 */
#include "ui/cloud/AddAgentsSheet.h"

#include "base/Names.h"

#include "app/cloud/AgentConnect.h"
#include "app/roles/Navigation.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "ui/art/SpriteView.h"
#include "ui/cloud/JoinPanel.h"
#include "ui/kit/GridLayout.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SignInButton.h"

#include <QTimer>

namespace lumvane {
namespace {

using cloud::ConnectApp;

// The most the frame takes; resizeEvent cuts it down to the room there is.
constexpr QSize sheetSize{760, 600};
constexpr int inset = 20;

Child signInPrompt(cloud::CloudStore& store)
{
    return Column{make<Text>("Sign in to add agents to your workspace.").muted(),
                  make<SignInButton>(store, Qt::AlignHCenter, Button::Kind::primary)}
        .spacing(Space::group)
        .alignCenter()
        .alignMiddle()
        .fill();
}

} // namespace

AddAgentsSheet::AddAgentsSheet(const Needs& needs)
    : m_needs(needs)
{
    setAccessibleName("Add agents");
    m_frame = Column{header(), make<Divider>(), content()}.spacing(0);
    setBody(m_frame);

    // What was added and why an add failed belong to the workspace that was left. Through a sign-out the added
    // agent stays for when the user signs in again, unless its prompt holds a key, which leaves with the account.
    using Place = std::pair<bool, std::optional<Uuid>>;
    onChange(
        this, [needs] { return Place(needs.cloud.signedIn(), needs.cloud.workspaceID()); },
        [this, before = Place(needs.cloud.signedIn(), needs.cloud.workspaceID())](const Place& now) mutable {
            // The handler keeps the last place itself, so that it can compare what was left with
            // what is there now.
            const Place left = std::exchange(before, now);
            // Only going from one known workspace to another while signed in is a switch. From A
            // to B counts; from A to signed out, or from no workspace yet to A, does not.
            const bool switched = left.first && now.first && left.second && now.second && left.second != now.second;
            // Raised on each change of place, a sign-out included, so that an add begun before it
            // no longer matches.
            ++m_left;
            m_error.set(std::nullopt);
            // The empty case is tested before m_joined is read. An agent for which pairs() is
            // false is the one whose prompt holds a key.
            if (switched || !*m_joined || !(*m_joined)->created.pairs())
                m_joined.set(std::nullopt);
        });
}

// In a small window the frame shrinks, so that the header stays and only the content scrolls.
void AddAgentsSheet::resizeEvent(QResizeEvent*)
{
    // Each side is bounded by itself: a room of 700 by 800 gives a frame of 700 by 600.
    m_frame->setFixedSize(sheetSize.boundedTo(room().size()));
}

Child AddAgentsSheet::header()
{
    const auto joined = [this] { return m_joined->has_value(); };
    const auto title = [this] {
        return *m_joined ? Names::shown((*m_joined)->created.name) + " is added" : QString("Add agents");
    };
    return Row{
        Column{make<Text>(title, TextStyle::title).lines(1),
               make<Text>([this] { return subtitle(); }, TextStyle::detail)}
            .spacing(Space::beside),
        Spacer{},
        make<Button>("Add another", [this] { m_joined.set(std::nullopt); }).visibleWhen(joined),
        cancelButton("Done").kind([=] { return joined() ? Button::Kind::primary : Button::Kind::plain; }),
    }
        .alignBaseline()
        .padding(inset)
        .fillWidth();
}

QString AddAgentsSheet::subtitle() const
{
    // Without a target the sentence still reads, with "your workspace" in the name's place.
    const auto target = m_needs.cloud.addTarget();
    const QString workspace = !target ? "your workspace"
        : target->isPersonal()        ? "your personal workspace"
                                      : Names::shown(target->name);
    if (*m_joined)
        return "It joins " + workspace + " once it checks in.";
    if (!m_needs.cloud.signedIn())
        return "Agents join a workspace, so sign in first.";
    return "Pick one. Lumvane adds it to " + workspace + " and hands it the setup prompt.";
}

Child AddAgentsSheet::content()
{
    // Both values are in the key, so the content is rebuilt when either changes. An agent kept
    // through a sign-out therefore shows again after the sign-in.
    return make<Switcher>([this] { return std::pair(m_needs.cloud.signedIn(), *m_joined); },
                          [this](const auto& now) -> Child {
                              const auto& [signedIn, joined] = now;
                              if (!signedIn)
                                  return signInPrompt(m_needs.cloud);
                              return joined ? make<JoinPanel>(m_needs, *joined, dismissing()) : catalog();
                          });
}

Child AddAgentsSheet::catalog()
{
    ErrorLine* error = make<ErrorLine>(m_error);
    ScrollArea* area = make<ScrollArea>(Column{
        error,
        section("On this computer", ConnectApp::Group::here),
        section("Apps", ConnectApp::Group::apps),
        section("More agents", ConnectApp::Group::more),
        make<Button>("Another kind of agent? Add it on " + cloud::Config::siteName(),
                     [this] { m_needs.navigation.openOnSite("/town/agents"); })
            .link(),
    }
                                            .spacing(Space::steps)
                                            .padding(inset));
    // The card that was pressed may lie far below it.
    onChange(area, m_error, [=](const auto& now) {
        // The scroll waits for the next turn of the event loop, when the error line has had a
        // chance to take its place. With the area as context, the call is dropped if the area goes
        // first.
        if (now)
            QTimer::singleShot(0, area, [=] { area->reveal(error); });
    });
    return area;
}

Child AddAgentsSheet::section(const QString& title, ConnectApp::Group group)
{
    Grid cards(10, 3, {});
    // The cast relies on Grid laying its widget out with a GridLayout.
    static_cast<GridLayout*>(cards.widget()->layout())->keepOwnHeights();
    for (const ConnectApp& app : ConnectApp::all()) {
        if (app.group == group)
            cards.add(card(app));
    }
    return Column{make<SectionLabel>(title), cards.spacing(Space::rows)};
}

Child AddAgentsSheet::card(const ConnectApp& app)
{
    // The pressed card alone says "Adding", while the buttons of the others are disabled with it.
    // The lambdas hold copies of app, so they don't depend on the reference passed in.
    const auto caption = [=, this] { return *m_adding == app.id ? QString("Adding") : app.action(); };
    return Column{
        Row{make<SpriteView>("connect-" + app.id, app.runtime, 32), make<Text>(app.title).semibold().lines(1)},
        Column{make<Text>(app.detail, TextStyle::detail)}.minHeight(30),
        make<Button>(caption, [=, this] { add(app); })
            .kind(app.group == ConnectApp::Group::more ? Button::Kind::plain : Button::Kind::primary)
            .named("Add " + app.title)
            .fillWidth()
            .enabledWhen([this] { return !*m_adding; }),
    }
        .padding(Space::rows)
        .card();
}

void AddAgentsSheet::add(const ConnectApp& app)
{
    // One add at a time, whatever the kind. The buttons are disabled meanwhile, but this check is
    // what keeps the rule.
    if (*m_adding)
        return;
    m_adding.set(app.id);
    // Clearing the last failure also makes the same words count as a change if they come again, so
    // the catalog scrolls to them once more.
    m_error.set(std::nullopt);
    // Taken before the task starts, to be compared when it ends. If it is 2 here and the user
    // switches workspace, m_left is 3 by then and the result is not shown.
    const int left = m_left;
    m_scope.run(
        AgentConnect::add(m_needs.cloud, m_needs.runtime, app, Clipboard::copy),
        [=, this](const Joined& joined) {
            if (left == m_left)
                m_joined.set(joined);
            // Cleared even for a result that is not shown, or the cards would stay disabled.
            m_adding.set(std::nullopt);
        },
        [=, this](const QString& failure) {
            if (left == m_left)
                m_error.set(failure);
            m_adding.set(std::nullopt);
        });
}

} // namespace lumvane
