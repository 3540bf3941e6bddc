/*
 * Shows the skill map, the skill panel and the view that holds both on screens, and checks their
 * measures, their texts and their response to the mouse. Map and panel take an inventory and a
 * Live focus; a click writes the focus, and the tests read it back through the same object. Most
 * cases share one fixed inventory, while the last one writes a skill into the home folder and
 * waits for the view to find it.
 */
#include "ui/skills/SkillsView.h"

#include "app/AppModel.h"
#include "app/tools/SkillsStore.h"
#include "support/ui/Screen.h"
#include "ui/kit/EqualDigits.h"
#include "ui/kit/Kit.h"
#include "ui/shell/Parts.h"
#include "ui/skills/SkillMap.h"
#include "ui/skills/SkillPanel.h"

namespace lumvane::test {
namespace {

using namespace Qt::StringLiterals;

// alpha is shared and linked by both agents, beta belongs to claude alone. So claude has 2 skills
// and codex 1, which are the counts the panel tests look for.
const Skills::Inventory twoAgents{
    Skills::known().mid(0, 2),
    {{"alpha", {}, "/skills/alpha", true, {"claude", "codex"}}, {"beta", {}, "/skills/beta", false, {"claude"}}}};

QPoint placeIn(const QWidget* root, const QWidget* widget)
{
    // Gives the widget's top left corner in root's coordinates; root has to be an ancestor of the
    // widget, as mapTo requires.
    return widget->mapTo(root, QPoint());
}

TEST(SkillFocus, HashesByCaseAndText)
{
    EXPECT_EQ(qHash(SkillFocus::skill("pdf"), 7), qHash(SkillFocus::skill("pdf"), 7));
    // A skill and an agent may bear the same name, so the kind has to go into the hash besides the
    // text. The seed is the same throughout, which leaves the focus as the one difference.
    EXPECT_NE(qHash(SkillFocus::skill("pdf"), 7), qHash(SkillFocus::agent("pdf"), 7));
    EXPECT_NE(qHash(SkillFocus::skill("pdf"), 7), qHash(SkillFocus::skill("docx"), 7));
}

TEST(SkillMap, FramesTheSharedFolderAndFillsTheFocusedTile)
{
    AppModel model;
    const Live<SkillFocus> focus;
    const Screen screen(make<SkillMap>(twoAgents, focus, model.local(), Live<int>(500)), {800, 500});

    // The hub holds the path on one line, whole, with 8 points each side.
    QWidget* path = screen.get("~/.agents/skills");
    const QWidget* card = path->parentWidget();
    EXPECT_EQ(card->width(), 112);
    EXPECT_EQ(placeIn(card, path).x(), 8);
    EXPECT_EQ(path->width(), path->sizeHint().width());
    // With 8 points on each side of a card of 112, the path may take at most 96.
    EXPECT_LE(placeIn(card, path).x() + path->width(), card->width() - 8);
    // Compared with the bare text's advance to show that the path is neither shortened nor
    // wrapped; one point is allowed for rounding.
    EXPECT_NEAR(path->sizeHint().width(), QFontMetrics(Theme::mono(10)).horizontalAdvance("~/.agents/skills"), 1);
    QWidget* hub = card->parentWidget();
    // The picture is taken before the mouse arrives, so any hover effect on the hub would make the
    // two differ.
    const QImage still = hub->grab().toImage();
    screen.hover("Shared skills");
    EXPECT_EQ(hub->grab().toImage(), still);

    auto* tile = dynamic_cast<Clickable*>(screen.get("Claude Code"));
    ASSERT_TRUE(tile);
    // The fill is read before and after the click on the same tile, so the change can come from
    // the focus alone.
    EXPECT_EQ(tile->backdrop().fill, Theme::clear);
    screen.click("Claude Code");
    EXPECT_EQ(*focus, SkillFocus::agent("claude"));
    EXPECT_EQ(tile->backdrop().fill, Theme::raised);
    saveScreenshots(screen.window(), "skill-map");
}

TEST(SkillMap, CountsSkillsInDigitsOfEqualWidthOnTheMapAndInThePanel)
{
    AppModel model;
    SkillsStore store;
    const Live<SkillFocus> focus;
    const Screen map(make<SkillMap>(twoAgents, focus, model.local(), Live<int>(500)), {800, 500});
    const Screen panel(make<SkillPanel>(Parts::skills(model), store, twoAgents, focus), {330, 600});
    for (const auto& [screen, text, font] :
         {std::tuple(&map, "1/2", Theme::font(10)), std::tuple(&panel, "1 skills", TextStyle::caption.font())}) {
        EXPECT_NEAR(screen->get(text)->sizeHint().width(), EqualDigits::advance(text, font), 1) << text;
        // The equal digits must be more than a point wider than the font's own, or the check
        // above, which allows one point, would pass with ordinary digits as well.
        EXPECT_GT(EqualDigits::advance(text, font), QFontMetricsF(font).horizontalAdvance(text) + 1) << text;
    }
}

TEST(SkillPanel, HeadsItsSectionsInThePixelFontAt13)
{
    AppModel model;
    SkillsStore store;
    // The focus is set before the panel is built, so it opens on claude's skills instead of the
    // list of agents.
    const Live<SkillFocus> focus(SkillFocus::agent("claude"));
    const Screen screen(make<SkillPanel>(Parts::skills(model), store, twoAgents, focus), {330, 600});

    const QWidget* title = screen.get("Claude Code");
    EXPECT_EQ(title->height(), QFontMetrics(Theme::pixel(13)).height());
    // The agent's skills stand 4 apart, the first one 14 under its heading.
    const QWidget* heading = screen.get("2 skills");
    const QWidget* alpha = screen.get("alpha");
    const QWidget* beta = screen.get("beta");
    // The difference of the tops less the upper widget's height is the free space between the two.
    EXPECT_EQ(placeIn(screen.window(), alpha).y() - placeIn(screen.window(), heading).y() - heading->height(), 14);
    EXPECT_EQ(placeIn(screen.window(), beta).y() - placeIn(screen.window(), alpha).y() - alpha->height(), 4);
    saveScreenshots(screen.window(), "skill-panel");
}

TEST(SkillPanel, ListsTheAgentsAsPlainRowsThatFillTheirBox)
{
    AppModel model;
    SkillsStore store;
    const Live<SkillFocus> focus;
    const Screen screen(make<SkillPanel>(Parts::skills(model), store, twoAgents, focus), {330, 600});

    QWidget* row = screen.get("Claude Code");
    EXPECT_EQ(placeIn(screen.window(), row).x(), 16);
    // The row leaves 16 points on each side of the 330 wide panel and fills the 298 between them.
    EXPECT_EQ(row->width(), 330 - 2 * 16);
    // A plain row shows no hover effect, so its picture must stay the same under the mouse, though
    // a click still sets the focus.
    const QImage still = row->grab().toImage();
    screen.hover("Claude Code");
    EXPECT_EQ(row->grab().toImage(), still);
    screen.click("Claude Code");
    EXPECT_EQ(*focus, SkillFocus::agent("claude"));
}

TEST(SkillsView, ShowsASkillsNameAsItIsOnTheMapAndInThePanel)
{
    // A skill is named by whoever wrote its folder.
    const Skills::Inventory named{Skills::known().mid(0, 2),
                                  {{u"Fix\u202E\nit"_s, {}, "/skills/x", false, {"claude"}}}};
    AppModel model;
    SkillsStore store;
    // Each focus brings the name up in another place of the panel: among claude's skills, as the
    // heading of the skill itself, and among those codex is missing, as the skill is claude's own.
    const Live<SkillFocus> onAgent(SkillFocus::agent("claude"));
    const Live<SkillFocus> onSkill(SkillFocus::skill(u"Fix\u202E\nit"_s));
    const Live<SkillFocus> onOther(SkillFocus::agent("codex"));
    const Screen map(make<SkillMap>(named, onAgent, model.local(), Live<int>(500)), {800, 500});
    const Screen agent(make<SkillPanel>(Parts::skills(model), store, named, onAgent), {330, 600});
    const Screen skill(make<SkillPanel>(Parts::skills(model), store, named, onSkill), {330, 600});
    const Screen missing(make<SkillPanel>(Parts::skills(model), store, named, onOther), {330, 600});
    for (const auto& [screen, where] : {std::pair(&map, "map"), std::pair(&agent, "agent's skills"),
                                        std::pair(&skill, "skill's heading"), std::pair(&missing, "missing")})
        EXPECT_TRUE(screen->shows(u"Fix‹RLO›‹LF›it"_s)) << where << ": " << screen->texts().join(" | ").toStdString();
}

TEST(SkillsView, ANarrowMapCutsOffItsSkills)
{
    // The skill is written before the model exists, so that the first search of the home folder
    // can find it; the view fills in later, hence the wait.
    writeInHome(".claude/skills/notes/SKILL.md", "---\nname: notes\ndescription: Takes notes\n---\n");
    AppModel model;
    const Screen screen(make<SkillsView>(Parts::skills(model)), {700, 500});
    ASSERT_TRUE(waitUntil([&] { return screen.find("notes"); }));
    const auto* map = Widgets::descendants<SkillMap>(screen.window()).first();
    // The panel keeps its 330 points, which leaves the map at most 370 of the 700.
    EXPECT_LE(placeIn(screen.window(), map).x() + map->width(), 700 - 330);
    // The skill still starts at 360, so no more than 10 points of it fit into the map: the column
    // is cut off, not moved closer to the agents.
    EXPECT_EQ(placeIn(map, screen.get("notes")).x(), 360);
    EXPECT_LT(map->width(), 360 + 220);
}

} // namespace
} // namespace lumvane::test
