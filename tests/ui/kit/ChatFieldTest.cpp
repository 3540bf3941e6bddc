/*
 * Types, clicks and presses keys in a message composer and checks its completions, its suggestion,
 * its height, its send button and when it sends. Most tests share a fixture whose composer is
 * bound to a draft and a suggestion, beside another field that has the focus at first. A test
 * either types through the screen or sets the bound values as a page would, and reads the result
 * from the draft or from the list of sent texts. Sending only records the draft and leaves it as
 * it is.
 */
#include "ui/kit/ChatField.h"

#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// The order of the members matters, as they are initialised from top to bottom: the composer binds
// to draft and suggestion and records into sent, and the screen takes the finished composer.
class KitComposer : public testing::Test {
protected:
    Live<QString> draft;
    Live<std::optional<QString>> suggestion;
    QStringList sent;
    ChatField* composer = make<ChatField>("Message", draft, [this] { sent << *draft; })
                              .suggestion(suggestion)
                              .completions(Completions({"/review", "/refactor"}, {}));
    // The other field takes the focus, so the composer doesn't have it until a test types into it.
    Screen screen{Column{make<TextField>("Other", Live<QString>()).focused(), composer}};
};

TEST_F(KitComposer, ArrowsAndTabPickACompletionAndEscapeHidesThem)
{
    screen.type("Message", "/r");
    screen.press(Qt::Key_Escape);
    EXPECT_THAT(screen.texts(), ElementsAre("/r", "Send"));

    // Escape hid the rows for the text as it was; one more letter brings them back, as "/re"
    // begins both commands.
    screen.type("Message", "e");
    EXPECT_THAT(screen.texts(), ElementsAre("/review", "/refactor", "/re", "Send"));
    // The first row is picked at the start, so Up wraps round to the last one, "/refactor". Tab
    // puts it in with a space after it, which is why typing "it" gives "/refactor it".
    screen.press(Qt::Key_Up);
    screen.press(Qt::Key_Tab);
    screen.type("Message", "it");
    EXPECT_EQ(*draft, "/refactor it");
}

TEST_F(KitComposer, ACompletionRowLightsOnlyWhileItIsPicked)
{
    screen.type("Message", "/r");
    QWidget* other = screen.get("/refactor");
    // Two points in from the left edge the row's fill can be read without its letters.
    const auto fill = [other] { return other->grab().toImage().pixelColor(2, other->height() / 2); };
    const QColor clear = fill();
    EXPECT_NE(screen.get("/review")->grab().toImage().pixelColor(2, other->height() / 2), clear);
    // Pointing at a row doesn't pick it: the fill stays with the row chosen by the keys.
    screen.hover("/refactor");
    EXPECT_EQ(fill(), clear);
    saveScreenshots(screen.window(), "composer-rows");
}

TEST_F(KitComposer, ADisabledComposerStillOffersItsRowsButNeitherTakesTextNorSends)
{
    suggestion.set("Yes, go ahead");
    draft.set("yes");
    // The field's frame fades with it, so that it doesn't look as if it took text.
    const QWidget* frame = composer->field()->parentWidget();
    const auto edge = [&] {
        const QPoint at = frame->mapTo(screen.window(), QPoint(0, frame->height() / 2));
        return screen.window()->grab().toImage().pixelColor(at);
    };
    settle();
    const QColor enabled = edge();
    composer->disabled(true);
    settle();
    EXPECT_NE(edge(), enabled);
    EXPECT_FALSE(composer->field()->isEnabled());
    EXPECT_FALSE(screen.get("Send")->isEnabled());
    // The suggestion's row still replaces the draft, though the field itself takes no text.
    screen.click("Yes, go ahead");
    EXPECT_EQ(*draft, "Yes, go ahead");
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_THAT(sent, testing::IsEmpty());
}

TEST_F(KitComposer, TabTakesTheSuggestionFromABlankDraftOrItsBeginning)
{
    suggestion.set("Yes, go ahead");
    // A blank draft and "yes" both count as its beginning, so case is ignored, and Tab replaces
    // what was typed instead of adding to it: the capital letter comes back.
    for (const QString typed : {"", "yes"}) {
        draft.set({});
        screen.type("Yes, go ahead  (Tab)", typed);
        screen.press(Qt::Key_Tab);
        EXPECT_EQ(*draft, "Yes, go ahead");
    }
}

TEST_F(KitComposer, ReturnSendsAndShiftReturnGrowsTheFieldToSixLines)
{
    EXPECT_FALSE(screen.get("Send")->isEnabled());
    // Measured while the draft is empty, as the heights below are reckoned from one line.
    const int one = composer->field()->height();
    const int line = qCeil(QFontMetricsF(composer->field()->font()).height());
    screen.type("Message", "a");
    screen.press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(composer->field()->height(), one + line);

    // Return, Control+Return and the button each send once. The draft isn't emptied by the
    // composer, so all three texts are the same.
    screen.press(Qt::Key_Return);
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    screen.click("Send");
    EXPECT_THAT(sent, ElementsAre("a\n", "a\n", "a\n"));

    // Twenty line ends make 21 lines, yet the field stops at six: the first and five more.
    draft.set(QString("a\n").repeated(20));
    settle();
    EXPECT_EQ(composer->field()->height(), one + 5 * line);
}

TEST_F(KitComposer, TheSendArrowIsWhiteOnlyWhileTheDraftCanBeSentFromTheActiveWindow)
{
    Theme::setDark(false);
    QWidget* send = screen.get("Send");
    // The middle of the arrow, and a point of the button beside it.
    const auto arrowAndFill = [send] {
        const QImage image = send->grab().toImage();
        return std::pair{image.pixelColor(send->width() / 2, send->height() / 2),
                         image.pixelColor(send->width() / 2, 7)};
    };
    // Blending and rounding may shift a channel a little, so up to 2 of 255 is let through.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
            && std::abs(a.blue() - b.blue()) <= 2;
    };
    const QColor muted(0x55575D);
    const auto [blankArrow, blankFill] = arrowAndFill();
    // With a blank draft the arrow is the muted colour at 40 % over the button's fill. A channel
    // of 0xFF under one of 0x55 gives 0.6 × 255 + 0.4 × 85 = 187.
    const QColor faded =
        QColor::fromRgbF(blankFill.redF() * 0.6 + muted.redF() * 0.4, blankFill.greenF() * 0.6 + muted.greenF() * 0.4,
                         blankFill.blueF() * 0.6 + muted.blueF() * 0.4);
    EXPECT_TRUE(near(blankArrow, faded)) << blankArrow.name().toStdString() << " " << faded.name().toStdString();

    screen.type("Message", "a");
    // White needs both a draft and an active window, so make sure of the window before blaming the
    // draft.
    ASSERT_TRUE(send->isActiveWindow());
    EXPECT_EQ(arrowAndFill().first, QColor(Qt::white));

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(waitUntil([&] { return !send->isActiveWindow(); }));
    // The draft can still be sent, so the arrow is muted at full strength, not faded as for a
    // blank one.
    EXPECT_EQ(arrowAndFill().first, muted);
}

// The key is pressed while a plain field has the focus, so the window has to choose between its
// composers.
TEST(KitComposers, ControlReturnSendsFromAnywhereInTheWindowWhatTheLastComposerHolds)
{
    Live<QString> first("one");
    Live<QString> second;
    QStringList sent;
    TextField* other = &make<TextField>("Other", Live<QString>()).focused();
    Screen screen{Column{other, make<ChatField>("First", first, [&] { sent << *first; }),
                         make<ChatField>("Second", second, [&] { sent << *second; })}};
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_THAT(sent, testing::IsEmpty()) << "two composers and neither written in";

    screen.type("Second", "two");
    other->setFocus();
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    // Once the last used composer is blank, nothing is sent: the key doesn't fall back to the
    // first one, which still holds "one".
    second.set({});
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_THAT(sent, ElementsAre("two"));
}

// The draft is set from outside while the other field has the focus, so the composer has to take
// the focus by itself and put the caret after the quote.
TEST_F(KitComposer, AQuoteAddedByThePageBringsTheCaret)
{
    draft.set("> quoted\n\n");
    settle();
    EXPECT_TRUE(composer->field()->hasFocus());
    EXPECT_TRUE(composer->field()->textCursor().atEnd());
}

} // namespace
} // namespace lumvane::test
