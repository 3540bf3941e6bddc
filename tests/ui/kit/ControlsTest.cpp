/*
 * Puts the kit's controls into small windows and checks what they show, what they write to their
 * bindings, what they tell assistive tools and, where looks matter, single pixels of a grabbed
 * image. A test usually builds widgets over Live values, finds them on a Screen by name, drives
 * them, and lets settle or waitUntil catch up before it reads the result. The theme, the
 * clipboard, the settings and the one TipPanel are shared by the tests, so those that expect a
 * fixed colour set the theme first. Two helpers reckon contrast for the tests that compare colours
 * in both themes.
 */
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "support/ui/Screen.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/FileChooser.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/TipPanel.h"

#include <QAccessible>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// A tag and an ampersand in one string try both ways a title could be misread: as rich text and as
// a shortcut letter.
const QString markup = "<b>a&b</b>";

TEST(KitControls, MarkupAndAmpersandsShowLiterally)
{
    const Live<bool> on;
    Text* text = make<Text>(markup).named("Text").help(markup).contextMenu([](Menu& menu) { menu.item(markup, {}); });
    Button* button = make<Button>(markup);
    CheckBox* box = make<CheckBox>(markup, on);
    const Screen screen(Column{text, button, box});

    EXPECT_EQ(text->shownText(), markup);
    EXPECT_EQ(button->title(), markup);
    // Qt draws "&&" as one "&". A single one would vanish and make "b" the box's shortcut, which
    // the next check rules out.
    EXPECT_EQ(box->text(), "<b>a&&b</b>");
    EXPECT_TRUE(box->shortcut().isEmpty() && button->shortcut().isEmpty());

    screen.hover("Text");
    ASSERT_TRUE(waitUntil([] { return TipPanel::shared().isVisible(); }));
    EXPECT_THAT(visibleTexts(&TipPanel::shared()), ElementsAre(markup));

    make<Alert>(markup, markup).button(markup).open(text);
    // The three texts are the alert's title, its message and its button.
    EXPECT_THAT(screen.texts(), ElementsAre(markup, markup, markup));
    screen.press(Qt::Key_Escape);

    screen.openContextMenu("Text");
    EXPECT_THAT(Screen::menuTitles(), ElementsAre(markup));
}

TEST(KitControls, MenuTitlesGetLettersOfTheirOwn)
{
    QMenu menu;
    for (const char* title : {"Add &Machine", "Stop", "Start", "Save && Quit", "S", "…"})
        menu.addAction(title);
    // A separator is an action with an empty text, which accounts for the last entry expected
    // below.
    menu.addSeparator();
    Mnemonics::assign(&menu);
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << action->text();
    // "S" can have no other letter, so "Stop" and "Start" make way, and a title that chose its own keeps it.
    EXPECT_THAT(titles, ElementsAre("Add &Machine", "St&op", "S&tart", "Save && &Quit", "&S", "…", ""));
    // Stripping drops the mark before a letter and turns the doubled "&&" back into one.
    EXPECT_EQ(Mnemonics::stripped("Save && &Quit"), "Save & Quit");

    // A title that changes gets a letter again when the menu opens; the others keep theirs.
    Mnemonics::keep(&menu);
    // The "M" belongs to "Add &Machine", which chose it, so "Mend" gets its second letter.
    menu.actions()[1]->setText("Mend");
    // Emitting the signal does what opening the menu would do, without a popup on the screen.
    menu.aboutToShow();
    EXPECT_EQ(menu.actions()[1]->text(), "M&end");

    // Letters are lent again at each opening: a title that could not be chosen as the menu was made shared one, and
    // gets one of its own once it can be chosen.
    QMenu later;
    Mnemonics::keep(&later);
    // Compared as a QString, so that the letters count and not the pointers. Only "X" can be
    // chosen at first.
    for (const char* title : {"X", "E", "Xe"})
        later.addAction(title)->setEnabled(title == QString("X"));
    Mnemonics::assign(&later);
    later.actions()[2]->setEnabled(true);
    later.aboutToShow();
    // "X" needs its only letter, so "Xe" takes the "e". It shares that with "E", which still can't
    // be chosen.
    EXPECT_THAT(Lists::mapped(later.actions(), &QAction::text), ElementsAre("&X", "&E", "X&e"));

    // Of a popup, every item but a note: a name from elsewhere keeps its own "&" as it reads, and two of them share no
    // letter.
    QWidget owner;
    const QString outside = "Reports & drafts";
    // The menu is filled by the callback before open returns, so its actions can be read at once.
    Menu* popup = Menu::open(&owner, {}, [&](Menu& built) {
        built.note("Read only").item(outside, {}).item("Rename…", {}).submenu(outside, [](Menu& sub) {
            sub.check("Up", true, {});
        });
    });
    ASSERT_NE(popup, nullptr);
    QStringList shown;
    // The popup's own items come first, then those of the submenu that its last item opens.
    for (const QAction* action : popup->actions() + popup->actions().last()->menu()->actions())
        shown << action->text();
    // The note gets no letter. The two equal names take "d" and "R" and "Rename…" takes "e", so
    // the three differ; "Up" lies in a menu of its own and doesn't compete with them.
    EXPECT_THAT(shown, ElementsAre("Read only", "Reports && &drafts", "R&ename…", "&Reports && drafts", "&Up"));
    EXPECT_EQ(Mnemonics::stripped(shown[1]), outside);
    popup->close();
}

TEST(KitControls, ControlsShowAndChangeTheirBindings)
{
    const Live<QString> name("ab"), notes;
    const Live<int> choice(1);
    const Live<double> size(27.5);
    Setting<bool>& on = settings().newAgentWorktree;
    const Options<int> options{{1, "One"}, {2, "Two"}};
    // A binding that reads false and drops what is written to it: the box has to go back to what
    // the binding says, not stay as it was clicked.
    CheckBox* refusing = make<CheckBox>("Refuse", Binding<bool>([] { return false; }, [](bool) {}));
    const Screen screen(Column{make<TextField>("Name", name), make<TextArea>("Notes", notes), make<Toggle>("On", on),
                               refusing, make<Picker<int>>("Number", choice, options),
                               make<Stepper>("size", size, 9, 28)});

    screen.type("Name", "é");
    screen.type("Notes", "hi");
    screen.click("On");
    screen.click("Refuse");
    // One step up from 27.5 ends at 28, the top of the range, so the button then turns itself off.
    screen.click("Increase size");
    screen.click("Number");
    Screen::choose("Two");

    EXPECT_EQ(std::tuple(*name, *notes, on.value(), *size, *choice), std::tuple("abé", "hi", true, 28, 2));
    EXPECT_FALSE(refusing->isChecked());
    EXPECT_FALSE(screen.get("Increase size")->isEnabled());
    // The other direction: a value set from outside has to reach the field.
    name.set("set");
    notes.set("by the page");
    EXPECT_THAT(screen.texts(), testing::IsSupersetOf<QString>({"set", "by the page", "Two"}));
}

// The texts are compared whole, as a failure's report of them would run to megabytes.
TEST(KitControls, ALongPasteIsShownAsTypedAndHeldWholeFromTheStart)
{
    Live<QString> notes;
    std::optional<QString> sent;
    TextArea* area = &make<TextArea>("Notes", notes).onSubmit([&] { sent = *notes; });
    const Screen screen(area, {400, 200});
    // Each line ends in "\r\n" and holds a no-break space, two things that come out differently
    // once they are in the field.
    const QString log = QString("a line of a pasted log,\u00a0kept\r\n").repeated(40'000);
    const QString held = QString(log).replace("\r\n", "\n").replace(u'\u00a0', u' ');
    area->setFocus();
    QTest::keyClicks(area, "see ");
    Clipboard::copy(log);
    area->paste();
    // The document is still being filled in parts, while the binding already holds the whole text.
    // Whoever reads the binding needn't wait.
    EXPECT_TRUE(area->isFilling());
    EXPECT_TRUE(*notes == "see " + held);
    // Keys typed during the filling are dropped: "typed meanwhile" is in neither text below.
    // Return still submits, and what it submits is the whole paste.
    QTest::keyClicks(area, "typed meanwhile");
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_TRUE(sent == "see " + held);

    ASSERT_TRUE(waitUntil([&] { return !area->isFilling(); }));
    EXPECT_TRUE(area->toPlainText() == "see " + held);
    QTest::keyClicks(area, " now");
    EXPECT_TRUE(*notes == "see " + held + " now");
    // text() is what the field holds and toPlainText() what its document shows; without a
    // shortened line they are equal.
    EXPECT_TRUE(area->text() == area->toPlainText());
    saveScreenshots(screen.window(), "field-long-paste");

    // The paste is one step of undoing, after the typing before it.
    area->undo();
    // The first undo took back " now"; this one takes the whole paste and leaves the typing before
    // it.
    area->undo();
    EXPECT_EQ(*notes, "see ");
    area->redo();
    EXPECT_TRUE(*notes == "see " + held);
    QTextCursor middle = area->textCursor();
    // The selection runs from the tenth character to near the end, so nearly the whole document
    // goes in one change, and the held text has to follow.
    middle.setPosition(10);
    middle.setPosition(int(held.size()) - 10, QTextCursor::KeepAnchor);
    middle.removeSelectedText();
    EXPECT_TRUE(area->text() == area->toPlainText());
    EXPECT_TRUE(*notes == area->toPlainText());
}

TEST(KitControls, ALineTooLongToLayOutStandsInAFieldAsOneMarkAndIsHeldWhole)
{
    Live<QString> notes;
    TextArea* area = &make<TextArea>("Notes", notes);
    const Screen screen(area, {400, 200});
    // One line without a break, far too long to be laid out as it is.
    const QString line(700'000, u'x');
    area->setFocus();
    QTest::keyClicks(area, "see ");
    Clipboard::copy(line + "\nend");
    area->paste();
    ASSERT_TRUE(waitUntil([&] { return !area->isFilling(); }));
    EXPECT_TRUE(*notes == "see " + line + "\nend");
    // The document has "see ", one mark, a line break and "end", 9 characters, and Qt counts its
    // closing paragraph mark as well, which makes 10.
    EXPECT_LT(area->document()->characterCount(), 20);
    // The mark is a line of text: the field grows to both lines and shows them.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    saveScreenshots(screen.window(), "field-long-line");

    area->selectAll();
    // Copying puts the whole line back where the mark stands.
    area->copy();
    EXPECT_TRUE(Clipboard::text() == *notes);
    QTextCursor tail = area->textCursor();
    // "see " takes positions 0 to 4 and the mark one more, so 5 lies just behind it and the copy
    // holds nothing of the long line.
    tail.setPosition(5);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    area->setTextCursor(tail);
    area->copy();
    EXPECT_TRUE(Clipboard::text() == "\nend");
    QTest::keyClick(area, Qt::Key_End);
    // Three presses remove "end" and the fourth the line break.
    for (int key = 0; key < 4; ++key)
        QTest::keyClick(area, Qt::Key_Backspace);
    EXPECT_TRUE(*notes == "see " + line);
    // The mark goes like a single character and takes the 700,000 it stands for with it.
    QTest::keyClick(area, Qt::Key_Backspace);
    EXPECT_EQ(*notes, "see ");

    // What the page adds at the end comes after what the field holds; a new text replaces all.
    const QString mark(QChar::ObjectReplacementCharacter);
    const QString lines = QString("a line\n").repeated(20'000);
    // The second text extends the first, so only its end is new; the others have a different
    // beginning. The empty one comes last and has to clear the field.
    for (const QString& next : {"see " + line, "see " + line + "\n\n" + line, mark, mark + line, lines + line,
                                "a " + mark + "\n" + lines, QString()}) {
        notes.set(next);
        EXPECT_TRUE(waitUntil([&] { return !area->isFilling() && area->text() == next; })) << next.size();
        // The long runs of "x" may hardly count in the document: for "see " and one line the bound
        // is 700,004 - 700,000 + 20 = 24.
        EXPECT_LT(area->document()->characterCount(), next.size() - next.count(u'x') + 20);
    }
}

TEST(KitControls, TextIsCutToItsLinesAndCopiedWhole)
{
    const QString whole = "start " + QString("middle ").repeated(30) + "\nend";
    Text* text = make<Text>(whole).lines(2, Qt::ElideMiddle).selectable();
    const Screen screen(text, {200, 200});

    // The cut lies in the middle, so both ends stay in sight.
    EXPECT_THAT(text->shownText().toStdString(), testing::MatchesRegex("start .*….*end"));
    EXPECT_LT(text->height(), 40);

    // The click gives the text the focus that the keys need. Selecting all then means the whole
    // text, including what was cut out.
    screen.click(whole);
    screen.press(Qt::Key_A, Qt::ControlModifier);
    screen.press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard::text(), whole);
}

// A path among other words is cut in its middle, so that its last folder shows whole with the words around it; where
// the path can't keep enough of itself, the line is cut as usual.
TEST(KitControls, ALineCutsItsPathFirstInTheMiddle)
{
    const QString path = "~/code/clients/acme/platform/services/payments/storefront";
    const QString line = "Needs you  ·  claude  ·  " + path + "  ·  main";
    Text* text = make<Text>(line).lines(1, Qt::ElideMiddle).cutFirst(path);
    // Without padding the text is as wide as the window, so the widths tried below are its own.
    const Screen screen(Row{text}.padding(0), {300, 40});
    // Resizes the window and reads the text after the layout has followed, as the cut is reckoned
    // from the new width.
    const auto shownAt = [&](int width) {
        screen.window()->resize(width, 40);
        settle();
        return text->shownText().toStdString();
    };
    // Only the path has lost letters; the words on both sides are whole.
    EXPECT_THAT(shownAt(300), testing::MatchesRegex("Needs you  ·  claude  ·  ~/.*….*/storefront  ·  main"));
    EXPECT_TRUE(text->isElided());
    EXPECT_EQ(shownAt(800), line.toStdString());
    // Too narrow for that, so the cut runs through the line as a whole and takes the other words
    // too.
    EXPECT_THAT(shownAt(150), testing::MatchesRegex("Needs.*….*main"));
}

TEST(KitControls, OfALineOfMegabytesAHeadIsShownAndTheWholeCopied)
{
    const QString whole = QString(50'000'000, u'x');
    Text* text = make<Text>(whole, TextStyle::code).selectable().named("Command");
    const Screen screen(Column{text}, {600, 400});

    // The head is 2,000 characters long, as 50,000,000 - 2,000 leaves the 49,998,000 named here.
    // The note is part of what is shown but not of what is copied.
    EXPECT_EQ(text->shownText(), QString(Text::widestLine, u'x') + "…\n49998000 more characters not shown · Copy all");
    screen.openContextMenu("Command");
    Screen::choose("Copy all");
    EXPECT_EQ(Clipboard::text(), whole);

    // Emptied first, so that the copy by keys can't pass on what the menu left in the clipboard.
    Clipboard::copy("");
    screen.click("Command");
    screen.press(Qt::Key_A, Qt::ControlModifier);
    screen.press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard::text(), whole);
}

TEST(KitControls, OfLongRunsAHeadIsShownAndTheWholeCopied)
{
    const QString line = QString(3'000'000, u'x');
    // Two runs of 3,000,000 are cut as one text: 6,000,000 - 2,000 = 5,998,000. The second run, in
    // bold, isn't counted on its own.
    Text* text = make<Text>(TextStyle::code).spans(QList<Span>{{.text = line}, {.text = line, .bold = true}});
    Clickable* row = make<Clickable>(text, Action());
    const Screen screen(Column{row}, {600, 400});
    EXPECT_EQ(text->shownText(), QString(Text::widestLine, u'x') + "…\n5998000 more characters not shown · Copy all");
    EXPECT_EQ(text->text(), line + line);
    // A row gives its text on one line, so the break before the note becomes a space.
    EXPECT_EQ(row->text(), QString(Text::widestLine, u'x') + "… 5998000 more characters not shown · Copy all");

    // A tip can't be copied from, so it shows what it can of a long text as cut.
    text->named("Runs").help(line);
    screen.hover("Runs");
    ASSERT_TRUE(waitUntil([] { return TipPanel::shared().isVisible(); }));
    // The tip keeps the first 600 characters and offers no note about copying.
    EXPECT_THAT(visibleTexts(&TipPanel::shared()), ElementsAre(QString(600, u'x') + "…"));
}

TEST(KitControls, OnlyAClickOnALinksOwnLettersOpensItAndADragSelects)
{
    QStringList opened;
    const QList<Span> spans{{.text = "first\nsecond", .link = "a"}, {.text = " and the rest of a long line"}};
    Text* text =
        make<Text>().spans(spans).selectable().onLink([&](const QString& link) { opened << link; }).padding(10);
    const Screen screen(Column{text});

    // With a padding of 10 these points lie right of the first line's letters, above them and left
    // of them. They belong to the text but not to the link.
    for (const QPoint blank : {QPoint(150, 18), QPoint(20, 4), QPoint(4, 18)})
        QTest::mouseClick(text, Qt::LeftButton, {}, blank);
    EXPECT_THAT(opened, testing::IsEmpty());
    QTest::mouseClick(text, Qt::LeftButton, {}, {20, 18});
    EXPECT_THAT(opened, ElementsAre("a"));

    // The release is back on the link's letters, where a click would open it. The way to 150 and
    // back makes it a drag, so it selects and the count stays at 1.
    QTest::mousePress(text, Qt::LeftButton, {}, {10, 18});
    QTest::mouseMove(text, {150, 18});
    QTest::mouseRelease(text, Qt::LeftButton, {}, {20, 18});
    EXPECT_EQ(text->selectedText(), "first");
    EXPECT_EQ(opened.size(), 1);
}

TEST(KitControls, APlainWheelMovesAStripWithoutABar)
{
    ScrollArea* strip = make<ScrollArea>(make<View>().fixedSize(900, 40)).horizontal().withoutBars();
    const Screen screen(Column{strip}, {300, 200});
    // One notch of a plain wheel turned down, with no sideways part. A horizontal strip has to
    // take it as its own direction, also while its bar is hidden.
    QWheelEvent down({5, 5}, {}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip->viewport(), &down);
    EXPECT_GT(strip->horizontalScrollBar()->value(), 0);
}

TEST(KitControls, AChosenFolderIsHandedOverOnceACancelledOneNeverAndEitherWayTheCloseIsTold)
{
    Files::makeFolder(inHome("work"));
    const Screen screen(make<View>());
    QStringList chosen;
    // The first dialog is cancelled and the second accepted. Both leave "closed", and an accepted
    // one gives its folder before that.
    for (const auto end : {&QDialog::reject, &QDialog::accept}) {
        FileChooser::folder(screen.window(), {"Choose a folder", inHome("work"), {}, [&] { chosen << "closed"; }},
                            [&](const QString& path) { chosen << path; });
        // The pointer turns null once the dialog is deleted, which the wait below relies on; it
        // also keeps the second round from finding the first dialog.
        const QPointer<QDialog> dialog = screen.window()->findChild<QFileDialog*>();
        saveScreenshots(dialog, "chooser");
        (dialog.data()->*end)();
        ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    }
    EXPECT_THAT(chosen, ElementsAre("closed", inHome("work"), "closed"));
}

TEST(KitControls, AFlatClickableLeavesItsLooksToItsContentAlsoWhenSelected)
{
    const Live<bool> chosen(true);
    Clickable& flat = make<Clickable>(Row{Gap{40}}.fixedHeight(40), Action()).flat().selected(chosen);
    Clickable& plain = make<Clickable>(Row{Gap{40}}.fixedHeight(40), Action()).selected(chosen);
    const Screen screen(Column{flat, plain, Gap{40}});
    // One picture serves for the rows and the background, so their colours come from the same
    // moment.
    const QImage shot = screen.window()->grab().toImage();
    const auto colourIn = [&](const QWidget& widget) {
        return shot.pixelColor(widget.mapTo(screen.window(), widget.rect().center()));
    };
    // A point in the last gap, below both rows, where only the window's background shows.
    const QColor empty = shot.pixelColor(20, shot.height() - 10);
    EXPECT_EQ(colourIn(flat), empty);
    EXPECT_NE(colourIn(plain), empty);
}

// A row that can be chosen says so only while it is chosen, is named by its first text and can be pressed.
TEST(KitControls, AChoosableRowIsSelectedToAssistiveToolsOnlyWhileItIsChosen)
{
    const Live<bool> chosen(false);
    int pressed = 0;
    Clickable& row = make<Clickable>(Row{make<Text>("Search")}, [&] { ++pressed; }).selected(chosen);
    const Screen screen(Column{row});
    // The interface belongs to Qt's accessibility cache and isn't deleted here.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Button);
    EXPECT_EQ(told->text(QAccessible::Name), "Search");
    EXPECT_FALSE(told->state().checkable);
    EXPECT_FALSE(told->state().checked);
    EXPECT_FALSE(told->state().selected);

    chosen.set(true);
    settle();
    EXPECT_TRUE(told->state().selected);
    EXPECT_FALSE(told->state().checkable);
    ASSERT_NE(told->actionInterface(), nullptr);
    // Presses the row as a screen reader would, without a mouse event, and has to run the same
    // action.
    told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
}

// A card read as one element that can be clicked is still a button, named by all of its texts, with no parts.
TEST(KitControls, AClickableReadAsOneElementIsAButtonNamedByAllItsTexts)
{
    int pressed = 0;
    Clickable& card =
        make<Clickable>(Column{make<Text>("Codex"), make<Text>("2 working")}, [&] { ++pressed; }).oneElement();
    const Screen screen(Column{card});
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Button);
    EXPECT_EQ(told->text(QAccessible::Name), "Codex, 2 working");
    // With its texts read as the card's name, the parts must not be offered a second time.
    EXPECT_EQ(told->childCount(), 0);
    ASSERT_NE(told->actionInterface(), nullptr);
    told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
}

// A press on a row of a card shows no more than the pointer over it: only the chosen row has the selected fill.
TEST(KitControls, APressedPageCardRowLooksAsUnderThePointer)
{
    PageCardRow& chosen = make<PageCardRow>(true, Row{Gap{40}}.fixedHeight(40), Action());
    PageCardRow& row = make<PageCardRow>(false, Row{Gap{40}}.fixedHeight(40), Action());
    const Screen screen(Column{chosen, row, Gap{40}});
    // Takes the middle of the widget with its alpha, as a fill may be translucent.
    const auto colour = [](QWidget& widget) {
        return widget.grab().toImage().pixelColor(widget.rect().center()).rgba();
    };
    const QRgb clear = colour(row);
    // Sent by hand, so the hover doesn't depend on where the pointer really is.
    QEvent entered(QEvent::Enter);
    QApplication::sendEvent(&row, &entered);
    const QRgb hovered = colour(row);
    EXPECT_NE(hovered, clear);
    EXPECT_NE(hovered, colour(chosen));
    QTest::mousePress(&row, Qt::LeftButton, {}, row.rect().center());
    // Makes sure that the press is held; otherwise the next check would only compare the hover
    // with itself.
    ASSERT_TRUE(row.isDown());
    EXPECT_EQ(colour(row), hovered);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, row.rect().center());
}

// However large the panel, its shadow is what its outlines give when each is drawn whole, to the pixel.
TEST(KitDecoration, AShadowIsItsOutlinesDrawnWholeAtAnySize)
{
    struct Case {
        QRectF rect;
        double radius;
        int blur;
        // Without a drop the shadow falls a third of its blur, so a blur of 6 moves it down by 2.
        std::optional<double> drop;
        double scale;
    };
    const Case cases[]{
        {{20.5, 30.25, 500, 380}, 12, 18, 2, 1},
        {{20.5, 30.25, 500, 380}, 12, 18, 2, 2},
        {{40, 40, 30, 20}, 8, 8, {}, 1},
        {{10, 10, 700, 60}, 6, 6, {}, 2},
    };
    for (const Case& shadow : cases) {
        const auto canvas = [&] {
            // The picture has scale times as many pixels, and the ratio set on it lets both ways
            // of painting work in points.
            QImage image((QSizeF(760, 480) * shadow.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(shadow.scale);
            image.fill(Qt::white);
            return image;
        };
        QImage drawn = canvas();
        QPainter onto(&drawn);
        paintShadow(onto, shadow.rect, shadow.radius, shadow.blur, Theme::shadow, shadow.drop);
        onto.end();
        QImage whole = canvas();
        QPainter outlines(&whole);
        // The reference: the cast shape is moved down first, then an outline is laid round it for
        // each point of the blur.
        const QRectF cast = shadow.rect.translated(0, shadow.drop.value_or(shadow.blur / 3.0));
        for (int step = 1; step <= shadow.blur; ++step) {
            const double fade = 1 - (step - 1.0) / shadow.blur;
            // Each outline is one point larger and fainter than the one before. For a blur of 18
            // the first has an opacity of 1.1 / 18 ≈ 0.061, and the tenth, with fade 0.5, a
            // quarter of that. Where they overlap they add up, which makes the shadow densest near
            // the shape.
            Decoration{.fill = Theme::shadow.opacity(1.1 * fade * fade / shadow.blur), .radius = shadow.radius + step}
                .paint(outlines, cast.adjusted(-step, -step, step, step));
        }
        outlines.end();
        int most = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor one = drawn.pixelColor(x, y);
                const QColor other = whole.pixelColor(x, y);
                // The largest difference in one channel over the whole picture, so that a single
                // wrong pixel is enough to fail.
                most = std::max({most, std::abs(one.red() - other.red()), std::abs(one.green() - other.green()),
                                 std::abs(one.blue() - other.blue())});
            }
        }
        EXPECT_LE(most, 2) << shadow.rect.width() << " wide at " << shadow.scale;
    }
}

TEST(KitControls, ABarFillsItsFractionOfTheWidthAndNoMore)
{
    // Of 600 points this is 3: the point at 1 is filled and the one at 4 is not.
    const Live<double> fraction(0.005);
    ProgressBar& bar = make<ProgressBar>(fraction, Theme::grass).fixedWidth(600);
    const Screen screen(Column{bar});
    const auto shade = [&](int x) { return bar.grab().toImage().pixelColor(x, bar.height() / 2); };
    // Read near the right end, which neither fraction reaches.
    const QColor track = shade(590);
    EXPECT_NE(shade(1), track);
    EXPECT_EQ(shade(4), track) << "a sliver stays a sliver";

    fraction.set(0.5);
    settle();
    // Half of 600 ends at 300, so these two points lie 5 to either side of the edge.
    EXPECT_NE(shade(295), track);
    EXPECT_EQ(shade(305), track);
}

TEST(KitControls, SwitchingAppearanceRecoloursWhatIsShown)
{
    const Screen screen(Row{make<View>().fixedSize(10, 10).fillColor(Theme::coral)}, {40, 40});
    // The view is built once and stays shown through both switches, so its colour can't come from
    // having been made in the right theme.
    for (const bool dark : {true, false}) {
        Theme::setDark(dark);
        settle();
        const QImage image = screen.window()->grab().toImage();
        EXPECT_EQ(image.pixelColor(5, 5), QColor(dark ? 0xFF8A6B : 0xB83C22));
        // Outside the 10 × 10 view this is the window's own background, which has to follow too.
        EXPECT_EQ(image.pixelColor(30, 30), QColor(dark ? 0x0B0D10 : 0xFFFFFF));
    }
}

TEST(KitControls, ATextAreaRingsTheFocusThatTheKeysGaveIt)
{
    const Live<QString> text;
    TextArea& inField = make<TextArea>("Task", text).plain();
    TextArea& outlined = make<TextArea>("Report", text).outline({.border = Theme::muted, .radius = 4}).fixedHeight(60);
    const Stack field = Row{inField}.messageField();
    const Screen screen(Column{field, outlined}.spacing(20).padding(10), {300, 200});
    // The ring is looked for one point in from the left edge, at half the height, in the theme's
    // resolved colour.
    const auto ringed = [](QWidget* frame) {
        return frame->grab().toImage().pixelColor(1, frame->height() / 2) == Theme::sky.resolved();
    };
    // A plain area is ringed on the frame around it, an outlined one on itself.
    QWidget* frames[]{field.widget(), &outlined};
    // The first field has the focus from the start, which no key gave it.
    ASSERT_EQ(QApplication::focusWidget(), &inField);
    EXPECT_FALSE(ringed(frames[0]) || ringed(frames[1]));
    // Tab reaches the field with an outline of its own, then the one in a frame.
    for (const int reached : {1, 0}) {
        screen.press(Qt::Key_Tab);
        // Both are checked in one wait, as the old ring has to go when the new one comes.
        EXPECT_TRUE(waitUntil([&] { return ringed(frames[reached]) && !ringed(frames[1 - reached]); })) << reached;
    }
}

// A field that has scrolled shows whole lines, at whatever size: no row of the line above hangs into its top, also
// where the lines are one block, broken with Shift+Return or wrapped, and its last line shows whole.
TEST(KitControls, AScrolledTextAreaShowsOnlyWholeLines)
{
    const Live<QString> notes;
    // Functions and not widgets, as each round needs a new area for its own screen.
    const auto areas = std::to_array<std::pair<const char*, std::function<TextArea&()>>>({
        {"framed", [&]() -> TextArea& { return make<TextArea>("Notes", notes); }},
        {"plain", [&]() -> TextArea& { return make<TextArea>("Notes", notes).plain(); }},
        {"mono", [&]() -> TextArea& { return make<TextArea>("Notes", notes).mono(); }},
        {"large", [&]() -> TextArea& { return make<TextArea>("Notes", notes).fontSize(15); }},
        {"small", [&]() -> TextArea& { return make<TextArea>("Notes", notes).fontSize(11.5); }},
    });
    for (const auto& [name, build] : areas) {
        // The field grows to four lines at most, so the texts below have to scroll.
        TextArea& area = build().lines(1, 4);
        const Screen screen(Column{area}.padding(10), {300, 300});
        // The lines above the first whole one in sight are selected: none of their colour shows at the top.
        const auto topRowIsClear = [&] {
            QTextCursor above(area.document());
            // Half a line down from the top lies the first line that counts as in sight. The
            // selection ends at its start, so a highlighted pixel in the top row belongs to a line
            // above it.
            above.setPosition(area.cursorForPosition({0, area.lineHeight() / 2}).position(), QTextCursor::KeepAnchor);
            area.setTextCursor(above);
            settle();
            const QImage image = screen.window()->grab().toImage();
            const QPoint corner = area.viewport()->mapTo(screen.window(), QPoint(0, 0));
            const QColor selected = area.palette().color(QPalette::Highlight);
            for (int x = 0; x < area.viewport()->width(); ++x) {
                if (image.pixelColor(corner + QPoint(x, 0)) == selected)
                    return false;
            }
            return true;
        };
        const auto lastLineIsWhole = [&] {
            QTextCursor end(area.document());
            end.movePosition(QTextCursor::End);
            // QRect's bottom is the last row inside, so it has to be less than the height.
            return area.cursorRect(end).bottom() < area.viewport()->height();
        };
        // Thirty line breaks as paragraphs, the same as line separators within one paragraph, and
        // one long paragraph that wraps by itself.
        for (const QString& text : {QString("gjpqy line\n").repeated(30) + "last",
                                    QString("gjpqy line") + QString(QChar::LineSeparator).repeated(30) + "last",
                                    QString("gjpqy wrapped ").repeated(90)}) {
            notes.set(text);
            area.moveCursor(QTextCursor::End);
            area.ensureCursorVisible();
            settle();
            EXPECT_TRUE(lastLineIsWhole()) << name;
            EXPECT_TRUE(topRowIsClear()) << name << " " << text.size();
            // Halfway down, where the position comes from the bar and not from the caret.
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
            settle();
            EXPECT_TRUE(topRowIsClear()) << name << " " << text.size();
        }
        // Typed line by line from empty, which scrolls as it goes.
        area.clear();
        area.setFocus();
        // Nine lines in a field of at most four, broken within one paragraph by Shift+Return.
        for (int line = 0; line < 9; ++line) {
            QTest::keyClicks(&area, "gjpqy typed");
            QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
        }
        settle();
        EXPECT_TRUE(lastLineIsWhole()) << name;
        saveScreenshots(screen.window(), "field-scrolled-" + QString(name));
        EXPECT_TRUE(topRowIsClear()) << name;
    }
}

// A button that turns itself off hands the focus back to the control before it, where Qt would move it on.
TEST(KitControls, AButtonThatTurnsItselfOffHandsTheFocusBack)
{
    const Live<QString> text("draft");
    // The action empties the text that its own enabling depends on, so pressing the button turns
    // it off while it has the focus.
    Button& send = make<Button>("Send", [=] { text.set(QString()); }).enabledWhen([=] { return !text->isEmpty(); });
    const Screen screen(Column{make<TextField>("Message", text), send, make<Button>("Next")});
    send.setFocus(Qt::TabFocusReason);
    screen.press(Qt::Key_Space);
    // Qt alone would go on to "Next"; the field before the button is where the person was writing.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == screen.get("Message"); }))
        << QApplication::focusWidget();
}

// A colour laid over another, as it is seen.
QColor laidOver(const QColor& over, const QColor& below)
{
    const auto blended = [&](double front, double back) { return front * over.alphaF() + back * (1 - over.alphaF()); };
    return QColor::fromRgbF(blended(over.redF(), below.redF()), blended(over.greenF(), below.greenF()),
                            blended(over.blueF(), below.blueF()));
}

// The contrast of two colours as accessibility guidelines reckon it, the first laid over the second.
double contrast(const QColor& over, const QColor& below)
{
    const auto luminance = [](const QColor& color) {
        // Undoes the sRGB curve, as luminance adds up light and not stored values.
        const auto linear = [](double part) {
            return part <= 0.03928 ? part / 12.92 : std::pow((part + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const auto [dark, light] = std::minmax({luminance(laidOver(over, below)), luminance(below)});
    return (light + 0.05) / (dark + 0.05);
}

// The floors are those of the accessibility guidelines: 4.5 for text and 3 for the parts of a
// control.
TEST(KitControls, AHintAndAnOffSwitchStandOutOfTheirRowInEitherTheme)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        settle();
        const QColor row = Theme::bar.resolved();
        // The hint lies in a field, whose fill is laid over the row.
        const QColor field = laidOver(Theme::well.resolved(), row);
        EXPECT_GE(contrast(QApplication::palette().color(QPalette::PlaceholderText), field), 4.5) << dark;
        const Screen screen(Row{make<Toggle>("Off", Live<bool>(false))}.fillColor(Theme::bar).padding(10), {80, 40});
        const QWidget* toggle = screen.get("Off");
        const QImage shown = screen.window()->grab().toImage();
        // Near the right end and the top of the switch, to read the track's colour as it is
        // painted over the row.
        const QColor track = shown.pixelColor(toggle->mapTo(screen.window(), QPoint(toggle->width() - 6, 3)));
        EXPECT_GE(contrast(track, row), 3.0) << dark << ' ' << track.name().toStdString();
    }
}

// A selected row of a list stands out of its background by its mark, which a row under the pointer lacks.
TEST(KitControls, ASelectedListRowIsMarkedInEitherTheme)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        settle();
        Clickable& chosen = make<Clickable>(Row{make<Text>("Chosen")}.padding(8, 6), Action()).selected(true).listRow();
        Clickable& other = make<Clickable>(Row{make<Text>("Other")}.padding(8, 6), Action()).listRow();
        const Screen screen(Column{chosen, other}.fillColor(Theme::bar).padding(10), {160, 90});
        // The other row is under the pointer, so the comparison is with a highlighted row and not
        // with a bare one.
        screen.hover("Other");
        settle();
        const QImage shown = screen.window()->grab().toImage();
        // The mark is looked for one point in from the row's left edge, at half its height.
        const auto edgeOf = [&](const QWidget* row) {
            return shown.pixelColor(row->mapTo(screen.window(), QPoint(1, row->height() / 2)));
        };
        EXPECT_GE(contrast(edgeOf(&chosen), Theme::bar.resolved()), 3.0) << dark;
        // The hover's fill may show at the edge, but far too faintly to be taken for the mark.
        EXPECT_LT(contrast(edgeOf(&other), Theme::bar.resolved()), 1.5) << dark;
    }
}

TEST(KitControls, AStatusLightIsAFilledSquareWhetherOrNotItPulses)
{
    Theme::setDark(false);
    auto& pulsingLight = make<StatusLight>(Theme::coral).pulsing(true);
    auto& stillLight = make<StatusLight>(Theme::coral);
    const Screen screen(Row{pulsingLight, stillLight}.spacing(4), {40, 20});
    const QImage pulsing = pulsingLight.grab().toImage();
    EXPECT_EQ(pulsing.size(), QSize(8, 8));
    // Compared as whole pictures, so the pulsing light has to match the still one in shape and
    // colour.
    EXPECT_EQ(pulsing, stillLight.grab().toImage());
    EXPECT_EQ(pulsing.pixelColor(4, 4), QColor(0xF25C3B));
}

TEST(KitControls, ATintedCheckBoxWritesItsTitleInItsTint)
{
    const Live<bool> on;
    CheckBox* plain = make<CheckBox>("Worktree", on);
    CheckBox* tinted = make<CheckBox>("Worktree", on).tint(Theme::muted);
    const Screen screen(Column{plain, tinted});
    const auto shades = [](QWidget* box) {
        const QImage image = box->grab().toImage();
        QSet<QRgb> found;
        // Right of the box itself.
        for (int y = 0; y < image.height(); ++y) {
            // Starts at two fifths of the width, so that only the title is read: in a picture 100
            // wide, from column 40.
            for (int x = image.width() * 2 / 5; x < image.width(); ++x)
                found << image.pixel(x, y);
        }
        return found;
    };
    const QRgb ink = Theme::ink.resolved().rgb();
    const QRgb muted = Theme::muted.resolved().rgb();
    // Strokes of the letters cover some pixels fully, so the exact colour turns up among the
    // smoothed edges.
    EXPECT_TRUE(shades(plain).contains(ink));
    EXPECT_TRUE(shades(tinted).contains(muted));
    EXPECT_FALSE(shades(tinted).contains(ink));
}

// Sizes snap to tens of device pixels, with at least one step. At 2× a size of 12 is 24, which
// goes to 20, or 10 points; 13 is 26 and goes to 30, or 15; 0 still gets 10, or 5 points. Halfway
// goes up, as 15 at 1× gives 20.
TEST(KitControls, ThePixelFontSnapsToWholeSteps)
{
    EXPECT_THAT((QList{Theme::pixelSize(12, 2), Theme::pixelSize(13, 2), Theme::pixelSize(0, 2),
                       Theme::pixelSize(13, 1), Theme::pixelSize(15, 1)}),
                ElementsAre(10, 15, 5, 10, 20));

    // At 1.5× and 3× a step falls between whole points, and the font keeps it.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const auto devicePixels = [&](double size, double scale) {
        const QFont font = Theme::pixel(size, scale);
        // A font set in points reports a pixel size of -1, so its point size is turned into pixels
        // through the screen's resolution.
        const double points = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72;
        return points * scale;
    };
    // At 1.5× a size of 13 makes 19.5 device pixels, which goes to 20 and so to 13.33 points.
    for (const auto& [size, scale, pixels] : {std::tuple(13.0, 1.5, 20.0), std::tuple(12.0, 3.0, 40.0),
                                              std::tuple(13.0, 2.0, 30.0), std::tuple(16.0, 1.0, 20.0)})
        EXPECT_NEAR(devicePixels(size, scale), pixels, 0.01) << size << " at " << scale;
}

TEST(KitShortcuts, EachKeyHasOneCommandAndLeavesTheTerminalItsOwn)
{
    // Goes through the commands by number, so paste has to stay the last of them for the loop to
    // reach each one.
    for (int index = 0; index <= static_cast<int>(Command::paste); ++index) {
        for (const QKeySequence& keys : Shortcuts::keys(Command(index))) {
            const QKeyCombination key = keys[0];
            const QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
            // Looks the key up again. If two commands had the same key, the lookup could give only
            // one of them, and the other would fail here.
            EXPECT_EQ(Shortcuts::command(&press), Command(index)) << keys.toString();
            EXPECT_NE(key.key(), Qt::Key_unknown);
            // Control with a letter alone is what programs in a terminal listen for, as with
            // Ctrl+C, so a letter needs Shift too.
            if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
                EXPECT_EQ(key.keyboardModifiers(), Qt::ControlModifier | Qt::ShiftModifier);
        }
    }
}

// Gives its text a moment after it is asked, so the tip has to open without this line and take it
// in later.
Task<std::optional<QString>> liveLine()
{
    co_await delay(1ms);
    co_return "3 files changed";
}

TEST(KitControls, AHeaderButtonsHighlightReachesFourPointsBeyondItsLabel)
{
    auto& glyph = make<HeaderButton>("Stop", HeaderIcon::stop);
    auto& titled = make<HeaderButton>("Stop", HeaderIcon::stop).titled();
    const Screen screen(Row{glyph, titled});
    // The highlight is 18 points with 4 on each side, 26 in all. A title adds a gap of 6 and its
    // own width.
    EXPECT_EQ(glyph.sizeHint(), QSize(26, 26));
    // Rounded up, as a width cut to whole points could clip the last letter.
    const int title = qCeil(QFontMetricsF(Theme::font(12, QFont::Medium)).horizontalAdvance("Stop"));
    EXPECT_EQ(titled.sizeHint(), QSize(4 + 18 + 6 + title + 4, 26));
}

TEST(KitControls, HoverHighlightsShowOnlyInTheWindowThatTheUserWorksIn)
{
    Theme::setDark(false);
    const Screen screen(Row{make<HeaderButton>("Stop", HeaderIcon::stop),
                            make<Text>("Row").padding(20, 4).hoverable("Row", "A row of its own")}
                            .padding(40));
    // The top middle of each, where the capsule lies and the label does not.
    const auto lit = [&](const QString& name) {
        // Settles before the grab, as the highlight follows the pointer or the window's state only
        // once events have run.
        QWidget* widget = screen.get(name);
        settle();
        return widget->grab().toImage().pixelColor(widget->width() / 2, 1) != Theme::night.resolved();
    };
    for (const QString name : {"Stop", "Row"}) {
        screen.hover(name);
        EXPECT_TRUE(lit(name)) << name.toStdString();
    }
    saveScreenshots(screen.window(), "hover-highlight");

    QWidget other;
    // Placed below the first window, so that it doesn't cover the controls that are hovered again.
    other.setGeometry(screen.window()->geometry().translated(0, screen.window()->frameGeometry().height() + 40));
    other.show();
    QApplication::setActiveWindow(&other);
    // The window system may take a while to move the activation, and the checks below mean nothing
    // before that.
    ASSERT_TRUE(waitUntil([&] { return !screen.window()->isActiveWindow(); }));
    for (const QString name : {"Stop", "Row"}) {
        EXPECT_FALSE(lit(name)) << name.toStdString() << " as the other window comes in front";
        // A highlight must neither stay from before nor come back when the pointer moves over a
        // window in the background.
        screen.hover(name);
        EXPECT_FALSE(lit(name)) << name.toStdString();
    }
}

TEST(KitTip, ShowsOnADisabledButtonThenAtOnceOnTheNextAndClosesOnAKeyButNotAMiddleClick)
{
    const Screen screen(Row{
        make<HeaderButton>("Changes", HeaderIcon::changes)
            .help("What changed")
            .keys(Command::changes)
            .now(liveLine)
            .enabledWhen(false),
        make<HeaderButton>("Stop", HeaderIcon::stop),
    }
                            .padding(40));
    TipPanel& panel = TipPanel::shared();

    screen.hover("Changes");
    // Waits for four texts and not just for the panel, as the last one arrives from the coroutine
    // after the tip is up.
    ASSERT_TRUE(waitUntil([&] { return panel.isVisible() && visibleTexts(&panel).size() == 4; }));
    EXPECT_THAT(visibleTexts(&panel), ElementsAre("Changes", "Ctrl+Shift+D", "What changed", "3 files changed"));
    saveScreenshots(&panel, "tip");

    screen.hover("Stop");
    // No wait here: with a tip already open the next one replaces it at once, and nothing of the
    // first may remain.
    EXPECT_TRUE(panel.isVisible());
    EXPECT_THAT(visibleTexts(&panel), ElementsAre("Stop"));
    // Its shadow is as faint in the dark as in the light.
    QList<int> shadows;
    for (const bool dark : {true, false}) {
        Theme::setDark(dark);
        // Six rows from the bottom lies in the panel's margin, where only the shadow is painted.
        shadows << qAlpha(panel.grab().toImage().pixel(panel.width() / 2, panel.height() - 6));
    }
    // Without this, two missing shadows would count as equal.
    EXPECT_GT(shadows[0], 0);
    EXPECT_EQ(shadows[0], shadows[1]);

    QTest::mouseClick(screen.window(), Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_TRUE(panel.isVisible());
    screen.press(Qt::Key_A);
    EXPECT_FALSE(panel.isVisible());
}

TEST(KitTip, CastsItsShadowTwoPointsDown)
{
    const Screen screen(Row{make<HeaderButton>("Stop", HeaderIcon::stop)}.padding(40));
    TipPanel& panel = TipPanel::shared();
    screen.hover("Stop");
    ASSERT_TRUE(waitUntil([&] { return panel.isVisible(); }));
    const QImage image = panel.grab().toImage();
    // Rows are counted in pixels below, which are points only at a ratio of 1.
    ASSERT_EQ(image.devicePixelRatio(), 1);
    // The bubble lies 8 points inside the window: just above it is as far from the cast shape as 4 below it.
    const int middle = image.width() / 2;
    // The cast shape begins 2 lower, at row 10, so row 7 is the third row outside it. At the
    // bottom it ends 6 rows from the edge, and the row 4 from the edge is the third outside there.
    const int above = qAlpha(image.pixel(middle, 8 - 1));
    EXPECT_GT(above, 0);
    EXPECT_EQ(qAlpha(image.pixel(middle, image.height() - 8 + 4)), above);
    // This row is just under the bubble but still within the cast shape, so the shadow is stronger
    // here.
    EXPECT_GT(qAlpha(image.pixel(middle, image.height() - 8 + 1)), above);
}

TEST(KitTip, StaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    // Centred under the anchor with a gap of 4: 510 - 50 = 460 and 120 + 4 = 124.
    EXPECT_EQ(TipPanel::place({100, 40}, {500, 100, 20, 20}, screen), QPoint(460, 124));
    // Below the anchor it would end at 794 + 40 = 834, past the 800, so it goes above: 770 - 4 -
    // 40 = 726. The left edge is held at 4.
    EXPECT_EQ(TipPanel::place({100, 40}, {0, 770, 20, 20}, screen), QPoint(4, 726));
    // Centred it would begin at 940; the right margin of 4 holds it at 1000 - 100 - 4 = 896.
    EXPECT_EQ(TipPanel::place({100, 40}, {980, 100, 20, 20}, screen), QPoint(896, 124));
}

} // namespace

TEST(KitControls, AStruckRunCanBeCrossedByAFainterLineOfItsOwnColour)
{
    Theme::setDark(false);
    const QList<Span> words{{.text = "Write the tests", .struck = true}};
    // Both texts are struck and written in ink; only this one names a colour and a strength for
    // its line.
    Text& own = make<Text>().spans(words).color(Theme::ink).strikeLine(Theme::coral, 0.6);
    Text& font = make<Text>().spans(words).color(Theme::ink);
    const Screen screen(Column{own, font}, {300, 80});
    // Counts pixels that are clearly red, and among them those as dark as coral at full strength.
    // Light coral, 0xB83C22, has a red of 184, below the 200 of 0xC8. At 0.6 over white it rises
    // to about 212 and stays 74 above green, so it counts as red but not as full.
    const auto reddish = [](const QImage& image) {
        int count = 0;
        int fullStrength = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > c.green() + 40 ? 1 : 0;
                fullStrength += c.red() < 0xC8 && c.red() > c.green() + 100 ? 1 : 0;
            }
        return std::pair{count, fullStrength};
    };
    const auto [ownLine, ownFull] = reddish(own.grab().toImage());
    // More than 40 pixels make a line across the words, not a few coloured edges of letters.
    EXPECT_GT(ownLine, 40);
    EXPECT_EQ(ownFull, 0);
    // The line that comes with the font takes the text's own colour, so no red may show.
    EXPECT_EQ(reddish(font.grab().toImage()).first, 0);
}

} // namespace lumvane::test
