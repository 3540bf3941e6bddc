/*
 * Opens sheets over a small window and drives them with keys and clicks, to check who has the
 * focus, what a key may run and when a sheet closes. The sheets open from the fixture's field,
 * which is where the focus returns and whose end is theirs too. Overlay::topmost tells whether a
 * sheet is still up, and the texts on the screen are those of the topmost sheet while there is
 * one.
 */
#include "support/ui/Screen.h"
#include "ui/kit/FilterSheet.h"
#include "ui/kit/Kit.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// The order of the members matters: the field is built on the draft, and the screen takes the
// field into its column.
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

    // One Tab for each of the field and the two buttons leads round to the field again, instead of
    // out into the window behind.
    for (int tab = 0; tab < 3; ++tab)
        screen.press(Qt::Key_Tab);
    EXPECT_TRUE(screen.get("Name")->hasFocus());
    // Focus is pushed behind the sheet on purpose; by the next key the sheet must have taken it
    // back, and the window's command must not have run.
    below->setFocus();
    screen.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(below->hasFocus());
    EXPECT_EQ(commands, 0);

    screen.type("Name", "api");
    screen.press(Qt::Key_Return);
    // Save reads the name when it is pressed, so the typed text must have reached the value by
    // then.
    EXPECT_EQ(renamed, "api");
    EXPECT_TRUE(below->hasFocus());
}

TEST_F(KitSheet, ReturnNeverConfirmsWhatDestroys)
{
    int removed = 0;
    confirm(below, "Remove?", "", "Remove", [&] { ++removed; });
    screen.press(Qt::Key_Return);
    EXPECT_EQ(removed, 0);
    // Return does close the sheet, but as a refusal. That is why the question is asked a second
    // time for the click.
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
    // The sheet is gone along with the field, and what is left of the window still works.
    EXPECT_THAT(screen.texts(), ElementsAre("Other"));
}

TEST_F(KitSheet, FollowsAValueInBothDirections)
{
    const Live<std::optional<QString>> notice;
    const auto build = [=](const QString& text) -> Overlay& {
        return make<Alert>(text).button("Retry", [=] { notice.set(text); });
    };
    // The value drives the sheet: setting it opens one, a new text replaces it, and closing runs
    // the last callback, which empties the value.
    presentFor(below, notice, build, [=] { notice.set({}); });

    notice.set("First");
    EXPECT_TRUE(screen.shows("First"));
    notice.set("Second");
    // Nothing of the first sheet is left under or beside the second.
    EXPECT_THAT(screen.texts(), ElementsAre("Second", "Retry"));
    screen.click("Retry");
    // Retry sets the same text that the sheet was showing. Closing must not empty the value after
    // the button has set it, or the new notice would be lost.
    EXPECT_TRUE(screen.shows("Second"));
    screen.press(Qt::Key_Escape);
    EXPECT_EQ(*notice, std::nullopt);
    EXPECT_TRUE(screen.shows("Other"));
}

// The key of a button's letter, as its title has it.
Qt::Key letterKey(const QWidget* widget)
{
    // The widget must be a button that has a letter, which is a position in its title. Qt's key
    // codes for A to Z are the capital letters' own codes: position 0 in "Save" gives S, which is
    // Qt::Key_S.
    const auto* button = static_cast<const Button*>(widget);
    return Qt::Key(button->title()[*button->letter()].toUpper().unicode());
}

TEST_F(KitSheet, AltAndALetterPressEachButtonFromAnyField)
{
    const Live<QString> name;
    const Live<bool> offered(false);
    QStringList pressed;
    // The title is captured by value because the returned function outlives this call.
    const auto press = [&](const QString& title) { return [&, title] { pressed << title; }; };
    Alert& alert = make<Alert>("Save the draft?");
    alert.field(make<TextField>("Name", name))
        .field(Row{make<Button>("Save a copy", press("Save a copy")).visibleWhen(offered),
                   make<Button>("Sign", press("Sign")).enabledWhen(false)})
        .button("Save", press("Save"))
        .cancel()
        .open(below);
    ASSERT_TRUE(screen.get("Name")->hasFocus());

    // One letter each, the first of a word where it can be; a button that shows later gets one of its own too.
    offered.set(true);
    const QStringList titles{"Save a copy", "Sign", "Save", "Cancel"};
    QSet<Qt::Key> keys;
    for (const QString& title : titles) {
        ASSERT_TRUE(static_cast<Button*>(screen.get(title))->letter()) << title.toStdString();
        keys << letterKey(screen.get(title));
    }
    // A set drops duplicates, so equal sizes mean that no two buttons share a letter.
    EXPECT_EQ(keys.size(), titles.size());
    // Three of the titles begin with S, and the alert's own button is the one that has it, even
    // after another has appeared.
    EXPECT_EQ(letterKey(screen.get("Save")), Qt::Key_S);

    // From the field, the letter presses its button and types nothing; a disabled button's does neither.
    screen.press(letterKey(screen.get("Sign")), Qt::AltModifier);
    screen.press(letterKey(screen.get("Save a copy")), Qt::AltModifier);
    EXPECT_EQ(pressed, QStringList{"Save a copy"});
    EXPECT_EQ(*name, "");
    // A button among the fields left the sheet open; one of the alert's own closes it.
    screen.press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(pressed, (QStringList{"Save a copy", "Save"}));
    EXPECT_EQ(Overlay::topmost(below), nullptr);
}

TEST_F(KitSheet, AFilterNarrowsAndRunsTheHighlightedEntry)
{
    QString ran;
    // Matches anywhere in the title: "map" finds map and maple, "mapx" finds nothing.
    const auto entries = [&](const QString& query) {
        QList<FilterSheet::Entry> found;
        for (const QString& title : QStringList{"map", "maple", "grid"}.filter(query))
            found.append({.id = title, .title = title, .run = [&, title] { ran = title; }});
        return found;
    };
    make<FilterSheet>(FilterSheet::Options{.placeholder = "Go to", .entries = entries}).open(below);

    // Taken in global coordinates, so that a sheet that moves as it shrinks is noticed as well.
    const auto fieldAt = [&] { return screen.get("Go to")->mapToGlobal(QPoint()); };
    const QPoint listed = fieldAt();
    screen.type("Go to", "mapx");
    screen.press(Qt::Key_Return);
    // Where nothing matches the list goes, rather than standing tall and empty, and the field stays where it was.
    EXPECT_THAT(screen.texts(), ElementsAre("mapx"));
    EXPECT_LT(Overlay::topmost(below)->childrenRect().height(), 100);
    EXPECT_EQ(fieldAt(), listed);

    // Return with no match ran nothing and left the sheet open, so typing goes on: Backspace makes
    // the query "map" again, and the two Downs end on the second entry.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        screen.press(key);
    EXPECT_EQ(ran, "maple");
    EXPECT_TRUE(screen.shows("Other"));
}

} // namespace
} // namespace lumvane::test
