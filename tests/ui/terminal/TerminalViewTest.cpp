#include "ui/terminal/TerminalView.h"

#include "support/StandInBrowser.h"
#include "support/ui/Screen.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/Shortcuts.h"
#include "ui/kit/TipPanel.h"

#include <QScrollBar>
#include <QTest>

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

class PaintedArea : public QObject {
public:
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // Letting the event through is what keeps the view painting while it is watched.
        return false;
    }
};

struct TerminalViewTest : testing::Test {
    TerminalViewTest()
    {
        view->onInput = [this](std::string_view bytes) { sent += QByteArrayView(bytes); };
        view->setFocus();
        settle();
    }

    // Also waits for the frame that shows it.
    void feed(const QByteArray& bytes)
    {
        // Qt keeps a filter installed twice only once, so repeating this on each feed does not
        // count paints double.
        view->installEventFilter(&painted);
        // Emptied before the bytes go in, so that the region holds only what this feed repainted.
        painted.region = {};
        view->feed(bytes);
        ASSERT_TRUE(waitUntil([this] { return !painted.region.isEmpty(); }));
    }

    void feedNumbers(int count)
    {
        QByteArray lines;
        for (int number = 0; number < count; ++number)
            lines += QByteArray::number(number) + "\r\n";
        feed(lines);
    }

    // One pixel in from the cell's left edge, so a drag that ends at column 9 takes columns up to
    // 8 and leaves 9 out.
    QPoint at(int row, int column) const { return view->cellRect(row, column).topLeft() + QPoint(1, 4); }

    // The move is built by hand to carry both the held button and the modifiers; its own button is
    // NoButton, since a move presses nothing.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers held = {})
    {
        QTest::mousePress(view, Qt::LeftButton, held, from);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, held);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, held, to);
    }

    void click(QPoint point, int times)
    {
        while (times--)
            QTest::mouseClick(view, Qt::LeftButton, {}, point);
    }

    // An angle of 120 is one notch of a usual wheel. Positive notches turn towards older lines,
    // and the pointer is over row 1, column 2, which a mouse report gives as 3;2.
    void wheel(int notches)
    {
        QWheelEvent event(at(1, 2), {}, {}, {0, 120 * notches}, {}, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    QByteArray take() { return std::exchange(sent, {}); }
    QString firstRow() const { return view->visibleText().section('\n', 0, 0); }

    QByteArray sent;
    PaintedArea painted;
    TerminalView* view = make<TerminalView>(13);
    // Declared after the view because its initializer uses it.
    Screen screen{view, {660, 400}};
};

TEST_F(TerminalViewTest, TakesEveryKeyButTheWindowsOwn)
{
    int commands = 0;
    Shortcuts::action(Command::newShell, "New Shell", screen.window(), [&] { ++commands; });
    const auto control = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // Control keeps the low five bits of a letter, so T, 0x54, becomes 0x14. Alt puts an escape in
    // front, and the 5 in the arrow's sequence is 1 plus 4 for Control. The NUL of Control+Space
    // needs an explicit length, as a literal would end at it. An empty entry means the program
    // must get nothing.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, QByteArray> cases[]{
        {Qt::Key_A, {}, "a"},
        {Qt::Key_Tab, {}, "\t"},
        {Qt::Key_Backtab, shift, "\033[Z"},
        {Qt::Key_Escape, {}, "\033"},
        {Qt::Key_Return, shift, "\033\r"},
        {Qt::Key_T, control, "\x14"},
        {Qt::Key_Space, control, QByteArray(1, '\0')},
        {Qt::Key_F, Qt::AltModifier, "\033f"},
        {Qt::Key_Left, control, "\033[1;5D"},
        {Qt::Key_F10, {}, "\033[21~"},
        {Qt::Key_T, control | shift, ""},
        {Qt::Key_Return, control | shift, ""}, // allows a request, and must not answer a prompt when there is none
        {Qt::Key_C, control | shift, ""},
    };
    for (const auto& [key, held, bytes] : cases) {
        QTest::keyClick(screen.window()->windowHandle(), key, held);
        EXPECT_EQ(take(), bytes) << key;
    }
    EXPECT_EQ(commands, 1);
    // Tab and Backtab would usually move the focus on, so this shows that the view kept them.
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(TerminalViewTest, SendsOnlyWhatAnInputMethodCommits)
{
    QInputMethodEvent composing("にほ", {});
    QApplication::sendEvent(view, &composing);
    // Paints once with the unfinished text in place, which must not send it either.
    view->repaint();
    EXPECT_EQ(take(), "");
    QInputMethodEvent committing;
    committing.setCommitString("日本");
    QApplication::sendEvent(view, &committing);
    EXPECT_EQ(take(), "日本");
}

TEST_F(TerminalViewTest, APasteCannotEndItselfAndQueriesGoUnanswered)
{
    // Turns on bracketed paste, then asks for the cursor's position, the terminal's attributes and
    // the background color. An answer to any of them would stand before the paste in what is taken
    // below.
    feed("\033[?2004h\033[6n\033[c\033]11;?\a$ ");
    // The escape and the \x03 are dropped and the newline becomes a return, so the inner end mark
    // arrives as the plain text [201~ and only the view's own mark ends the paste.
    Clipboard::copy("one\033[201~\x03rm -rf\ntwo");
    screen.press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(take(), "\033[200~one[201~rm -rf\rtwo\033[201~");
}

TEST_F(TerminalViewTest, AProgramCopiesOnlyText)
{
    // Fed directly, since the fixture's feed would wait for a repaint and these sequences put no
    // text on the screen. The second request comes last and still leaves the first one's text on
    // the clipboard.
    view->feed("\033]52;c;aMOp\a\033]52;c;//4=\a");
    EXPECT_EQ(Clipboard::text(), "hé");
}

TEST_F(TerminalViewTest, SelectsByDragWordAndLine)
{
    // Longer than a row by 27 characters, so it wraps, and the triple click on row 2 must join
    // both rows again without a line break.
    const QString longLine = "see (src/app/Store.cpp:12) " + QString(view->grid().width(), 'x');
    feed("a 日本語 b\r\n" + longLine.toUtf8() + "\r\nend");

    // Dragged backwards. Each of these characters is two columns wide: 日 is at 2, 本 at 4 and 語 at
    // 6, so starting at 6 leaves 語 out.
    drag(at(0, 6), at(0, 0));
    EXPECT_EQ(view->selectedText(), "a 日本");
    // Column 9 is inside the path. Slashes, dots and colons belong to the word, while the
    // parentheses around it end it.
    click(at(1, 9), 2);
    EXPECT_EQ(view->selectedText(), "src/app/Store.cpp:12");
    click(at(2, 3), 3);
    screen.press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard::text(), longLine);
    click(at(0, 0), 1);
    EXPECT_EQ(view->selectedText(), "");
    EXPECT_EQ(take(), "");
}

TEST_F(TerminalViewTest, ASelectionOutlastsRedrawingAndScrollingButNotOtherText)
{
    feed("first\r\nsecond");
    drag(at(1, 0), at(1, 6));
    // Erases the row and writes the same text again, as programs that redraw themselves do; the
    // selection depends on the text being equal, not on the cells being untouched.
    feed("\r\033[Ksecond");
    EXPECT_EQ(view->selectedText(), "second");
    feed("\rthird ");
    EXPECT_EQ(view->selectedText(), "");

    drag(at(0, 0), at(0, 5));
    feedNumbers(100);
    EXPECT_EQ(view->selectedText(), "first");
}

TEST_F(TerminalViewTest, ShiftOverridesMouseReports)
{
    feed("\033[?1002h\033[?1006hsome text");
    drag(at(0, 0), at(0, 4));
    wheel(1);
    // In these reports 0 is the left button, 32 is added for a move, 64 is the wheel turned up,
    // and a final m is a release. Column comes before row, both counted from 1, so at(0, 4) is
    // 5;1.
    EXPECT_EQ(take(), "\033[<0;1;1M\033[<32;5;1M\033[<0;5;1m\033[<64;3;2M");
    EXPECT_EQ(view->selectedText(), "");

    drag(at(0, 5), at(0, 9), Qt::ShiftModifier);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(view->selectedText(), "text");
}

TEST_F(TerminalViewTest, StaysWhereItWasScrolledUntilAKeyIsTyped)
{
    feedNumbers(200);
    const int top = firstRow().toInt();
    wheel(2);
    EXPECT_EQ(firstRow().toInt(), top - 2 * QApplication::wheelScrollLines());
    // The numbers start at 0 on the very first row, so scroll position 7 shows the row that reads
    // 7, and must go on doing so as 50 more rows arrive.
    view->findChild<QScrollBar*>()->setValue(7);
    feedNumbers(50);
    EXPECT_EQ(firstRow(), "7");

    screen.press(Qt::Key_X);
    EXPECT_TRUE(view->visibleText().endsWith("\n49"));

    // The alternate screen has no history to scroll, so a notch down is sent as that many presses
    // of the down arrow. The x is left from the key typed above.
    feed("\033[?1049h");
    wheel(-1);
    EXPECT_EQ(take(), "x" + QByteArray("\033[B").repeated(QApplication::wheelScrollLines()));
}

TEST_F(TerminalViewTest, OpensOnlyWebLinks)
{
    StandInBrowser browser;
    const QByteArray wrapping = "https://example.com/" + QByteArray(view->grid().width(), 'a');
    feed("(see https://example.com/a_(b)).\r\n\033]8;;http://example.com/docs\adocs\033]8;;\a "
         "\033]8;;file:///bin/sh\ahttps://example.com\033]8;;\a\r\n"
         + wrapping);

    // Without Control a click on a link opens nothing, or the first address would be listed twice.
    click(at(0, 10), 1);
    // In turn: plain text, an address whose own parentheses stay while the closing ones around it
    // go, a named link, a file link that reads as a web address, and the second row of a wrapped
    // address. Only the second, third and fifth open.
    for (const QPoint point : {at(0, 1), at(0, 10), at(1, 1), at(1, 10), at(3, 2)})
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, point);
    EXPECT_THAT(
        browser.opened,
        testing::ElementsAre(QUrl("https://example.com/a_(b)"), QUrl("http://example.com/docs"), QUrl(wrapping)));
}

TEST_F(TerminalViewTest, ALinkShowsWhereItGoesAndAsksWhenItReadsAsAnotherSite)
{
    StandInBrowser browser;
    feed("\033]8;;https://evil.example/steal\ahttps://good.example/looks-fine\033]8;;\a");
    // As the pointer moves there, since a tip closes when the pointer leaves.
    const QPoint point = view->mapTo(screen.window(), at(0, 3));
    QCursor::setPos(screen.window()->mapToGlobal(point));
    for (const QPoint each : {point + QPoint(1, 0), point})
        QTest::mouseMove(screen.window()->windowHandle(), each);
    ASSERT_TRUE(waitUntil([] { return TipPanel::shared().isVisible(); }));
    saveScreenshots(&TipPanel::shared(), "terminal-link-tip");
    EXPECT_THAT(visibleTexts(&TipPanel::shared()), testing::Contains(QString("https://evil.example/steal")));

    for (const char* answer : {"Cancel", "Open Link"}) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, at(0, 3));
        EXPECT_TRUE(screen.shows("The link reads \u201Chttps://good.example/looks-fine\u201D but opens "
                                 "https://evil.example/steal."));
        // Checked before each answer, so the second time round it also shows that Cancel opened
        // nothing.
        EXPECT_TRUE(browser.opened.isEmpty());
        saveScreenshots(screen.window(), "terminal-link-question");
        screen.click(answer);
    }
    EXPECT_THAT(browser.opened, testing::ElementsAre(QUrl("https://evil.example/steal")));
}

TEST_F(TerminalViewTest, TheQuestionMarksWhatWouldDisguiseTheLinksText)
{
    StandInBrowser browser;
    // The three bytes are U+202E, which makes the text after it run right to left; the question
    // has to show it as a visible mark instead of obeying it.
    feed("\033]8;;https://evil.example/steal\ahttps://good.example/\xE2\x80\xAEpets.jpg\033]8;;\a");
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, at(0, 3));
    EXPECT_TRUE(screen.shows(u"The link reads \u201Chttps://good.example/‹RLO›pets.jpg\u201D but opens "
                             "https://evil.example/steal."_s));
    screen.click("Cancel");
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(TerminalViewTest, OnlyALinkThatReadsAsAnotherSiteIsQuestioned)
{
    // Hosts are compared whole, without regard to letter case or a leading www, so
    // good.example.evil.example still differs from evil.example. Text that names no site by a
    // scheme or www cannot mislead.
    const struct {
        QByteArray text;
        QByteArray target;
        bool misleads;
    } cases[] = {
        {"https://good.example/looks-fine", "https://evil.example/steal", true},
        {"Sign in at www.good.example today", "https://evil.example/", true},
        {"ftp://good.example", "https://evil.example/", true},
        {"http://good.example.evil.example/", "https://evil.example/", true},
        // A host that no address could have still reads as that site.
        {"https://good.example%/looks-fine", "https://evil.example/", true},
        {"https://good.example\xE2\x80\xAE/enif-skool", "https://evil.example/", true},
        {"HTTPS://Good.Example/a", "https://good.example/b", false},
        {"https://www.good.example/a", "https://good.example/b", false},
        {"the docs", "https://evil.example/", false},
        {"good.example", "https://evil.example/", false}, // a file's name reads the same
    };
    QByteArray rows;
    for (const auto& each : cases)
        rows += "\033]8;;" + each.target + '\a' + each.text + "\033]8;;\a\r\n";
    feed(rows);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        // One case a row, so the row number is also the case's index; this needs every text to fit
        // its row and all rows to fit the screen.
        const auto link = TerminalText::link(view->emulator(), {view->emulator().screenTop() + row, 1});
        ASSERT_TRUE(link) << row;
        EXPECT_EQ(link->text, cases[row].text);
        EXPECT_EQ(TerminalText::misleads(*link), cases[row].misleads) << cases[row].text.toStdString();
    }
}

TEST_F(TerminalViewTest, PaintsOnlyTheRowsThatChanged)
{
    feed("\033[6Hprompt");
    feed("x");
    // Row 6 of the sequence is row 5 here. One added letter may repaint that row across the full
    // width, but nothing above or below it.
    EXPECT_EQ(painted.region.boundingRect(),
              QRect(0, view->cellRect(5, 0).y(), view->width(), view->cellRect(5, 0).height()));
}

TEST_F(TerminalViewTest, LinesAndBlocksMeetWithoutGaps)
{
    // The cursor is hidden so that it does not show among the glyphs. Only the first three rows
    // are checked below; the others are there for the screenshot.
    feed("\033[?25l┌──┬─╮ ██\r\n│  │ │ ██\r\n└──┴─╯ ▀▀\r\n\r\n"
         "╔═╦═╗ ╒═╤═╕ ╓─╥─╖ ┏━┳━┓ ┍━┯━┑ ┄┄┈┈╌╌ ╱╲╳ ▁▂▃▄▅▆▇█▉▊▋▌▍▎▏\r\n"
         "╠═╬═╣ ╞═╪═╡ ╟─╫─╢ ┣━╋━┫ ┝━┿━┥ ░░▒▒▓▓ ⠋⠙⠹⣿ ▖▗▘▙▚▛▜▝▞▟\r\n"
         "╚═╩═╝ ╘═╧═╛ ╙─╨─╜ ┗━┻━┛ ┕━┷━┙ \033[44m ~/src \033[0;34m\ue0b0\033[m\r\n\r\n"
         "|日本語|😀|👩‍💻|🇳🇴|❤️|e\u0301|⏺ ✻ ✳ ⎿ ⏵⏵ ❯ ✔ ⚠ → != <=|\r\n"
         "\033[1mbold\033[m \033[2mfaint\033[m \033[3mitalic\033[m \033[4munder\033[m \033[9mstruck\033[m "
         "\033[7mreverse\033[m \033[31mred \033[32mgreen \033[33myellow \033[34mblue \033[90mgrey");
    saveScreenshots(view, "terminal-glyphs");

    const QImage image = view->grab().toImage();
    const QRgb ink = QColor(Theme::terminalInk).rgb();
    // The solid image starts as a copy of the part, so size and format match and only a pixel in
    // another color can make them differ.
    const auto isInked = [&](const QRect& area) {
        const QImage part = image.copy(area);
        QImage solid = part;
        solid.fill(ink);
        return part == solid;
    };
    // Lines run through the middle of their cells, so the first two areas are one pixel thick,
    // across five cells and down three rows. The third covers a square of four full blocks, where
    // a seam either way would show.
    const QPoint corner = view->cellRect(0, 0).center();
    EXPECT_TRUE(isInked({corner, view->cellRect(0, 4).center()}));
    EXPECT_TRUE(isInked({corner, view->cellRect(2, 0).center()}));
    EXPECT_TRUE(isInked(view->cellRect(0, 7) | view->cellRect(1, 8)));
}

} // namespace
} // namespace lumvane::test
