/*
 * Draws one project as a card that forks into a row for each coding tool, and each tool row as a
 * tool card joined to its session list. The constructor nests the two levels: the outer fork holds
 * the project card and a keyed list, whose builder makes an inner fork for each group. Texts and
 * states are lambdas over the live branch, so they read its present value, while paths and tool
 * names are copied when a row is built. Both kinds of card take their width from the same narrow
 * flag.
 */
#include "ui/org/ProjectBranchView.h"

#include "base/Format.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/org/Fork.h"
#include "ui/org/ToolCard.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/ProjectMenu.h"
#include "ui/sidebar/SessionList.h"

namespace lumvane {
namespace {

constexpr int narrowCardWidth = 152;
constexpr int sessionsAlwaysShown = 3;

} // namespace

ProjectBranchView::ProjectBranchView(const SessionNeeds& needs, const Live<ProjectBranch>& branch, bool onThisMac,
                                     const Value<bool>& narrow, const Value<bool>& last)
    : m_needs(needs)
    , m_branch(branch)
    , m_narrow(narrow)
{
    const auto row =
        Row{
            projectCard(onThisMac),
            Row{make<Text>("No sessions yet", TextStyle::detail)}
                .padding(Space::cards, 0, 0, 0)
                .fixedHeight(Fork::cardHeight)
                .visibleWhen([branch] { return branch->tools.isEmpty(); }),
            make<KeyedList<ToolSessions>>(branch.of(&ProjectBranch::tools), &ToolSessions::tool,
                                          std::bind_front(&ProjectBranchView::toolRow, this)),
        }
            .spacing(0)
            .alignTop();
    setContent(this, make<Fork>(row, Fork::Shape{.trunk = 8, .reach = 24, .gap = 20}, false, last));
}

Child ProjectBranchView::projectCard(bool onThisMac)
{
    // The path is read once, so the icon, the new session button and the menu keep the one they
    // were built with. Name and count are read from the branch each time they are asked for.
    const QString path = m_branch->project.path;
    const auto name = [this] { return m_branch->project.name; };
    const auto count = [this] { return Format::plural(m_branch->sessions(), "session"); };

    Row card{};
    if (!path.isEmpty())
        card.add(make<ProjectIcon>(path, 1));
    card.add(Column{make<Text>([name] { return Names::shown(name()); }).semibold().lines(1),
                    make<Text>(count, TextStyle::caption).lines(1)}
                 .spacing(Space::stacked)
                 .fillWidth());
    if (onThisMac && !path.isEmpty())
        card.add(make<NewSessionButton>(m_needs, path, name, false).visibleWhen([this] { return !m_narrow(); }));
    // The group without a folder has the menu too, which holds nothing for it and so doesn't open.
    if (onThisMac)
        card.contextMenu([this, path](Menu& menu) { ProjectMenu::fill(menu, m_needs, path); });
    card.padding(Space::rows, 0).fixedHeight(Fork::cardHeight).card();
    card.help(path.isEmpty() ? "Sessions outside any project" : Paths::abbreviatingHome(path));
    return sized(*card.widget(), 200);
}

Child ProjectBranchView::toolRow(const Live<ToolSessions>& group)
{
    // The tool is the key of the list that builds these rows, so a copy of it can stand for the
    // row. The state is looked up by it each time, because the group itself holds no phase.
    const QString tool = group->tool;
    const auto state = [this, tool] { return m_branch->state(tool, m_needs.runtime); };
    const auto terminals = [this] { return m_branch->project.terminals; };
    const auto row =
        Row{
            sized(make<ToolCard>(tool, state), 168),
            Row{make<Divider>().fixedWidth(16)}.padding(0, Fork::cardHeight / 2, 0, 0),
            Column{make<SessionList>(m_needs, group.of(&ToolSessions::sessions), terminals, sessionsAlwaysShown)}
                .alignMiddle()
                .padding(Space::parts)
                .fillWidth()
                .maxWidth(460)
                .minHeight(Fork::cardHeight)
                .card(Theme::panel),
        }
            .spacing(0)
            .alignTop();
    // A row finds its place by comparing tools, since rows can be added or dropped around it after
    // it is built. QList::value gives a default group for an index out of range, so an empty list,
    // where the last index is -1, causes no invalid access.
    const auto first = [this, tool] { return m_branch->tools.value(0).tool == tool; };
    const auto last = [this, tool] { return m_branch->tools.value(m_branch->tools.size() - 1).tool == tool; };
    return make<Fork>(row, Fork::Shape{.trunk = 14, .reach = 28, .gap = 12}, first, last);
}

View& ProjectBranchView::sized(View& card, int roomyWidth)
{
    // On a narrow page both kinds of card shrink to 152; otherwise the project card gets 200 and a
    // tool card 168.
    m_narrow.follow(&card,
                    [&card, roomyWidth](bool narrow) { card.setFixedWidth(narrow ? narrowCardWidth : roomyWidth); });
    return card;
}

} // namespace lumvane
