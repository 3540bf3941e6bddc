/*
 * Checks the geometry of the skill map without any widget: inventories go into SkillMapLayout::of
 * with a size and a visible height, and the resulting points and lines are compared exactly. The
 * first test covers where agents, hub and skills stand, the second which links are drawn for a
 * focus and how they look.
 */
#include "ui/skills/SkillMapLayout.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

Skills::Inventory inventoryOf(int agents, int skills)
{
    Skills::Inventory inventory{Skills::known().mid(0, agents), {}};
    for (int index = 0; index < skills; ++index)
        inventory.skills << Skills::Skill{QString::number(index), {}, {}};
    return inventory;
}

TEST(SkillMapLayout, CentresAgentsOnWhatIsVisibleAndSkillsOnTheWhole)
{
    // Agents stand 104 apart and skills 36 apart, both centred on 300. The hub's x is midway
    // between the columns: (90 + 550) / 2 = 320.
    const SkillMapLayout roomy = SkillMapLayout::of(inventoryOf(2, 2), {800, 600}, 600);
    EXPECT_EQ(roomy,
              (SkillMapLayout{
                  {{"claude", {90, 248}}, {"codex", {90, 352}}}, {{"0", {550, 282}}, {"1", {550, 318}}}, {320, 300}}));

    const Skills::Inventory many = inventoryOf(8, 20);
    ASSERT_EQ(SkillMapLayout::leastHeight(many), 568);
    // Only 400 of the 568 points are visible. Hub and agents centre on 200, the agents 45 apart
    // from 43 to 358; the skills centre on 284, 26 apart, so the first is at 284 - 9.5 * 26 = 37.
    const SkillMapLayout crowded = SkillMapLayout::of(many, {500, 568}, 400);
    EXPECT_EQ(crowded.hub, QPoint(225, 200));
    EXPECT_EQ(crowded.agents["claude"], QPoint(90, 43));
    EXPECT_EQ(crowded.agents["pi"], QPoint(90, 358));
    EXPECT_EQ(crowded.skills["0"], QPoint(360, 37));
    EXPECT_EQ(crowded.skills["1"], QPoint(360, 63));
}

TEST(SkillMapLayout, LightsTheLinksOfTheFocus)
{
    const Skills::Inventory inventory{Skills::known().mid(0, 2),
                                      {{"common", {}, {}, true, {"claude"}}, {"own", {}, {}, false, {"codex"}}}};
    const SkillMapLayout layout = SkillMapLayout::of(inventory, {800, 600}, 600);
    using Line = SkillMapLayout::Line;
    using enum Line::Look;
    // Links end short of the points they join: 136 is 46 right of the agents' 90, and 264 is 56
    // left of the hub's 320.
    const auto claudeToHub = [](Line::Look look) { return Line{{136, 248}, {264, 300}, look}; };
    const auto codexToHub = [](Line::Look look) { return Line{{136, 352}, {264, 300}, look}; };
    const auto hubToCommon = [](Line::Look look) { return Line{{376, 300}, {544, 282}, look}; };
    const auto codexToOwn = [](Line::Look look) { return Line{{136, 352}, {544, 318}, look}; };

    // Codex lacks the shared skill, so its link to the hub is drawn as missing, and just while
    // that skill is focused. A skill focus named claude lights nothing, as the kind counts besides
    // the key. The order of the lines matters too, since lists are compared.
    const std::pair<SkillFocus, QList<Line>> cases[]{
        {{}, {claudeToHub(plain), hubToCommon(plain), codexToOwn(plain)}},
        {SkillFocus::skill("claude"), {claudeToHub(plain), hubToCommon(plain), codexToOwn(plain)}},
        {SkillFocus::skill("common"), {claudeToHub(lit), codexToHub(missing), hubToCommon(lit), codexToOwn(plain)}},
        {SkillFocus::skill("own"), {claudeToHub(plain), hubToCommon(plain), codexToOwn(lit)}},
        {SkillFocus::agent("claude"), {claudeToHub(lit), hubToCommon(lit), codexToOwn(plain)}},
        {SkillFocus::agent("codex"), {claudeToHub(plain), hubToCommon(plain), codexToOwn(lit)}},
    };
    for (const auto& [focus, lines] : cases)
        EXPECT_EQ(layout.lines(inventory, focus), lines) << focus.key;
}

} // namespace
} // namespace lumvane::test
