/*
 * Builds the Skills page around one SkillsStore: the title, the buttons and the body read the
 * store's inventory through lambdas rather than keep copies. Until there is an inventory the body
 * shows a spinner; after that it shows a map beside a panel, and both work on the focus that the
 * page holds. The constructor starts the first load last, when the parts that show its result are
 * in place.
 */
#include "ui/skills/SkillsView.h"

#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "ui/kit/Kit.h"
#include "ui/skills/SkillMap.h"
#include "ui/skills/SkillPanel.h"

namespace lumvane {
namespace {

using Skills::Inventory;

constexpr int panelWidth = 330;

// With 12 skills, 3 agents and 2 gaps this gives "12 skills, 3 coding agents. 2 not shared with
// every agent."
QString subtitle(const Inventory& inventory)
{
    const qsizetype gaps = inventory.gaps().size();
    return QString::number(inventory.skills.size()) + " skills, " + QString::number(inventory.agents.size())
        + " coding agents. "
        + (gaps > 0 ? QString::number(gaps) + " not shared with every agent." : "Every agent has every skill.");
}

} // namespace

SkillsView::SkillsView(const SkillsView::Needs& needs)
{
    const auto inventory = [this] { return m_store.inventory(); };
    // Reads an absent inventory as an empty one, so the share button can ask for gaps before the
    // first scan is in.
    const auto gaps = [=] { return inventory().value_or(Inventory()).gaps(); };
    title("Skills", [=] { return inventory() ? subtitle(*inventory()) : QString(); });
    actions({
        make<Button>("Share every skill", [=, this] { m_store.share(gaps()); })
            .enabledWhen([=, this] { return !m_store.sharing() && !gaps().isEmpty(); })
            .help("Put every skill in the shared folder and link it into each coding agent's skills folder"),
        make<HeaderButton>("Look again", HeaderIcon::again, [this] { m_store.load(); }),
    });
    body(make<Switcher>([=] { return inventory().has_value(); },
                        [this, needs](bool scanned) -> Child {
                            return scanned ? mapAndPanel(needs) : Row{make<Spinner>()}.alignCenter().fill();
                        }));

    // The panel shows each agent's sign-in from the tools' states, asked for once the first scan is in.
    m_store.load([&tools = needs.tools] {
        if (!tools.checked())
            launch(tools.refresh());
    });
}

// Both are built anew when a scan finds something else, which only the user brings about.
Child SkillsView::mapAndPanel(const SkillsView::Needs& needs)
{
    const auto inventory = [this] { return m_store.inventory().value_or(Inventory()); };
    // The map is handed this value before the scroll area exists; onViewChanged fills in the
    // height afterwards.
    const Live<int> visibleHeight;
    const auto map = [this, needs, visibleHeight](const Inventory& now) -> Child {
        return make<SkillMap>(now, m_focus, needs.local, visibleHeight);
    };
    const auto panel = [this, needs](const Inventory& now) -> Child {
        return make<SkillPanel>(needs, m_store, now, m_focus);
    };
    ScrollArea* area = make<ScrollArea>(make<Switcher>(inventory, map));
    area->onViewChanged(area, [=] { visibleHeight.set(area->viewport()->height()); });
    return Row{area, make<Divider>(Qt::Vertical), make<Switcher>(inventory, panel).fixedWidth(panelWidth)}.spacing(0);
}

} // namespace lumvane
