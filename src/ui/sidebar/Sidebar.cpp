/*
 * Stacks the parts of the left column, each made by a function of its own, into one scrolling list
 * above a fixed account bar. The parts hold copies of the needs in their closures, which read the
 * mode, the counts and the stores when asked and change the page through the navigation.
 * SidebarKeys then takes over the keyboard for the whole list. Last, the constructor has the
 * coding tools examined if some have no state yet.
 */
#include "ui/sidebar/Sidebar.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/Pins.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/Glyphs.h"
#include "ui/art/PixelGlyph.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusColor.h"
#include "ui/sidebar/AccountBar.h"
#include "ui/sidebar/MachineSection.h"
#include "ui/sidebar/PinnedRows.h"
#include "ui/sidebar/ProjectsSection.h"
#include "ui/sidebar/SidebarKeys.h"
#include "ui/sidebar/SidebarSection.h"
#include "ui/sidebar/WorkspaceSections.h"

namespace lumvane {
namespace {

using Mode = Navigation::Mode;
constexpr int rowGap = SidebarSection::rowGap;

// A row that leads to a page. One value, shown, drives both the bold title and the selected look,
// so the two cannot disagree. An empty icon leaves an empty child in its place.
class PageRow : public Clickable {
public:
    PageRow(const QString& title, const Value<bool>& shown, Action action, const Sprite& icon = {},
            const Value<QString>& trailing = {})
        : Clickable(std::move(action))
    {
        Row{
            icon.isEmpty() ? Child() : make<PixelGlyph>(icon, 1.5),
            make<Text>(title)
                .weight([shown] { return shown() ? QFont::DemiBold : QFont::Normal; })
                .lines(1)
                .fillWidth(),
            make<Text>(trailing, TextStyle::caption).lines(1).rigid(),
        }
            .attachTo(this);
        selected(shown).listRow().padding(Space::items, 0).minHeight(Height::listRow);
    }
};

// For pages that are told by their mode alone: the row is selected in exactly the mode that its
// press sets. Rows with another condition or action make a PageRow themselves.
Child pageRow(const Sidebar::Needs& needs, const QString& title, Mode mode, const Value<QString>& trailing = {})
{
    return make<PageRow>(
        title, [needs, mode] { return needs.navigation.mode() == mode; },
        [needs, mode] { needs.navigation.setMode(mode); }, Sprite(), trailing);
}

Stack header(const Sidebar::Needs& needs)
{
    // Serves as both name and help of the light, such as "3 need you". At a count of 0 the light
    // is hidden, so that text is not seen.
    const auto waiting = [needs] { return QString::number(needs.needsYouCount()) + " need you"; };
    return Row{
        make<Text>("Lumvane", TextStyle::mark).fillWidth(),
        make<StatusLight>(statusColor(ClaudeSession::Activity::needsYou))
            .named(waiting)
            .help(waiting)
            .visibleWhen([needs] { return needs.needsYouCount() > 0; }),
    }
        .spacing(Space::parts)
        .padding(Space::items, 0, Space::items, Space::stacked);
}

Stack firstRows(const Sidebar::Needs& needs)
{
    // New session goes through the starter instead of setting the mode, though the mode is what
    // marks it as selected. Search sets a flag of the navigation and leaves the mode alone, so its
    // row is never selected.
    return Column{
        make<PageRow>(
            "New session", [needs] { return needs.navigation.mode() == Mode::newSession; },
            [needs] { needs.starter.newSession(); }, Glyphs::plus)
            .tip("Start a session", {}, Shortcuts::hint(Command::newSession)),
        make<PageRow>(
            "Search", false, [needs] { needs.navigation.showSearch = true; }, Glyphs::magnifier)
            .tip("Search sessions", {}, Shortcuts::hint(Command::search)),
    }
        .spacing(rowGap)
        .padding(0, 0, 0, Space::parts);
}

Stack mainPages(const Sidebar::Needs& needs)
{
    // Tests whether there is a value, not whether it is above zero: a tool at 0 still reads "0%
    // used", and only a missing value leaves the text empty.
    const auto used = [needs] {
        const auto percent = needs.tools.fullest();
        return percent ? QString(QString::number(*percent) + "% used") : QString();
    };
    // Home shares the focus mode with a selected session, so it counts as shown only while nothing
    // is selected. That second condition is why it is not made by pageRow.
    return Column{
        make<PageRow>(
            "Home", [needs] { return needs.navigation.mode() == Mode::focus && !needs.navigation.selection(); },
            [needs] { needs.navigation.showHome(); }),
        pageRow(needs, "Org chart", Mode::org),
        pageRow(needs, "Usage", Mode::usage, used),
    }
        .spacing(rowGap);
}

Stack pinned(const Sidebar::Needs& needs)
{
    // The heading and the divider stand in the same column as the rows, so all three go when the
    // last pin does.
    return Column{
        Row{make<Text>("Pinned", TextStyle::label)}.padding(Space::items, Space::rows, Space::items, Space::stacked),
        make<PinnedRows>(needs),
        Column{make<Divider>()}.padding(Space::items, Space::parts, Space::items, 0),
    }
        .spacing(rowGap)
        .visibleWhen([] { return !Pins::keys().isEmpty(); });
}

Child machines(const Sidebar::Needs& needs)
{
    const auto section = [needs](Live<RuntimeMachine> machine) -> Child {
        return make<MachineSection>(needs, machine);
    };
    // Machines are told apart by name, and each section gets a live machine, not a copy fixed when
    // it was made.
    return make<KeyedList<RuntimeMachine>>([needs] { return needs.runtime.machines(); }, &RuntimeMachine::name,
                                           section);
}

Child workspace(const Sidebar::Needs& needs)
{
    // Signed out, there is an empty child here: the sections are not made at all, rather than made
    // and hidden.
    return make<Switcher>(
        [needs] { return needs.cloud.signedIn(); },
        [needs](bool signedIn) { return signedIn ? make<WorkspaceSections>(needs.cloud, needs.navigation) : Child(); });
}

Child toolPages(const Sidebar::Needs& needs)
{
    const Stack rows =
        Column{
            pageRow(needs, "Coding tools", Mode::tools),
            pageRow(needs, "Worktrees", Mode::worktrees),
            pageRow(needs, "Relays", Mode::relays),
            pageRow(needs, "Skills", Mode::skills),
            pageRow(needs, "Map", Mode::map),
        }
            .spacing(rowGap);
    return make<SidebarSection>("Tools", rows);
}

} // namespace

Sidebar::Sidebar(const Needs& needs)
{
    // The order here is the order on screen, and also the one in which the arrow keys walk the
    // rows, since SidebarKeys sorts controls by their place.
    const Stack list =
        Column{
            header(needs),
            firstRows(needs),
            mainPages(needs),
            pinned(needs),
            make<ProjectsSection>(needs, needs.folderSizes),
            machines(needs),
            workspace(needs),
            toolPages(needs),
        }
            .spacing(rowGap)
            .padding(Space::items, Space::rows + SidebarSection::rowInset);
    ScrollArea& rows = make<ScrollArea>(list);
    // Needs no owner here, as it makes itself a child of the scroll area and goes with it. It
    // takes in the controls that exist now and hears of later ones as they are added.
    new SidebarKeys(&rows);
    // The account bar is a sibling of the scroll area, so it stays in sight however far the list
    // is scrolled, and SidebarKeys does not reach it.
    Column{rows, make<Divider>(), make<AccountBar>(needs.cloud, needs.runtime)}.spacing(0).attachTo(this);
    fillColor(Theme::bar).named("Sidebar");

    // Fewer states than known tools means that some were not examined yet. The refresh is launched
    // and not waited for, so the column is built before its results are needed.
    if (needs.tools.states().size() != CodingAgent::all().size())
        launch(needs.tools.refresh());
}

} // namespace lumvane
