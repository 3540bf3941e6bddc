#include "support/ui/Screen.h"
#include "ui/kit/FilterSheet.h"
#include "ui/kit/Kit.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

class KitSheet : public testing::Test {
protected:
    Live<QString> draft;
    TextField* below = make<TextField>("Below", draft).focused();
    Screen screen{Column{below, make<Button>("Other")}};
};

TEST_F(KitSheet, HoldsTheFocusAndTheKeysAndGivesThemBack)
{
    int commands = 0;
    Shortcuts::action(Command::goTo, "Go to…", screen.window(), [&] { ++commands; });
    const Live<QString> name;
    QString renamed;
    make<Alert>("Rename")
        .field(make<TextField>("Name", name))
        .button("Save", [&] { renamed = *name; })
        .cancel()
        .open(below);
    EXPECT_TRUE(screen.get("Name")->hasFocus());

    for (int tab = 0; tab < 3; ++tab)
        screen.press(Qt::Key_Tab);
    EXPECT_TRUE(screen.get("Name")->hasFocus());
    below->setFocus();
    screen.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(below->hasFocus());
    EXPECT_EQ(commands, 0);

    screen.type("Name", "api");
    screen.press(Qt::Key_Return);
    EXPECT_EQ(renamed, "api");
    EXPECT_TRUE(below->hasFocus());
}

TEST_F(KitSheet, ReturnNeverConfirmsWhatDestroys)
{
    int removed = 0;
    confirm(below, "Remove?", "", "Remove", [&] { ++removed; });
    screen.press(Qt::Key_Return);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(Overlay::topmost(below), nullptr);
    confirm(below, "Remove?", "", "Remove", [&] { ++removed; });
    screen.click("Remove");
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Overlay::topmost(below), nullptr);
}

TEST_F(KitSheet, EndsWithTheWidgetThatOpenedIt)
{
    confirm(below, "Remove?", "", "Remove", {});
    delete below;
    EXPECT_THAT(screen.texts(), ElementsAre("Other"));
}

TEST_F(KitSheet, FollowsAValueInBothDirections)
{
    const Live<std::optional<QString>> notice;
    const auto build = [=](const QString& text) -> Overlay& {
        return make<Alert>(text).button("Retry", [=] { notice.set(text); });
    };
    presentFor(below, notice, build, [=] { notice.set({}); });

    notice.set("First");
    EXPECT_TRUE(screen.shows("First"));
    notice.set("Second");
    EXPECT_THAT(screen.texts(), ElementsAre("Second", "Retry"));
    screen.click("Retry");
    EXPECT_TRUE(screen.shows("Second"));
    screen.press(Qt::Key_Escape);
    EXPECT_EQ(*notice, std::nullopt);
    EXPECT_TRUE(screen.shows("Other"));
}

TEST_F(KitSheet, AFilterNarrowsAndRunsTheHighlightedEntry)
{
    QString ran;
    const auto entries = [&](const QString& query) {
        QList<FilterSheet::Entry> found;
        for (const QString& title : QStringList{"map", "maple", "grid"}.filter(query))
            found.append({.id = title, .title = title, .run = [&, title] { ran = title; }});
        return found;
    };
    make<FilterSheet>(FilterSheet::Options{.placeholder = "Go to", .entries = entries}).open(below);

    screen.type("Go to", "mapx");
    screen.press(Qt::Key_Return);
    EXPECT_THAT(screen.texts(), ElementsAre("mapx"));

    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        screen.press(key);
    EXPECT_EQ(ran, "maple");
    EXPECT_TRUE(screen.shows("Other"));
}

} // namespace
} // namespace lumvane::test
