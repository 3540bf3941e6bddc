/*
 * Shows the same waiting message once as the person's own and once as another session's, in a
 * column of 380 points, and compares where its words, label, waiting note and copy action stand.
 * The parts are looked up by name and measured in the window's coordinates, so that their edges
 * can be compared with each other and with the width.
 */
#include "ui/conversation/SessionBubble.h"

#include "app/AppModel.h"
#include "support/Test.h"
#include "support/ui/Screen.h"

namespace lumvane::test {
namespace {

using Item = SessionBubble::Item;

// A widget's own position counts from its parent; mapping its origin to the window makes frames
// from different parents comparable.
QRect frameIn(const Screen& screen, const QString& name)
{
    const QWidget* widget = screen.get(name);
    return {widget->mapTo(screen.window(), QPoint()), widget->size()};
}

// The person's bubbles, with their labels and actions, keep 100 points clear of the left edge however narrow the
// column, and what can still be done with a message stands under it, 12 points in from its side.
TEST(SessionBubble, ThePersonsMessageKeepsToTheRightAndItsActionsUnderIt)
{
    AppModel model;
    constexpr int width = 380;
    // Each round builds a new item and screen, as the side is decided by mine and by who sent the
    // message.
    for (const bool mine : {true, false}) {
        const Messages::Message message{.id = "m1", .from = mine ? Messages::person : "s2", .body = "Hello"};
        const Live<Item> item{{.line = {.id = "m1",
                                        .mine = mine,
                                        .text = "Hello there, this is a message long enough to wrap twice over",
                                        .label = "To ops",
                                        .message = message,
                                        .showsTime = false},
                               .waiting = true,
                               .offersSendThere = true}};
        const Screen screen(
            make<SessionBubble>(model.cloud(), item, ConversationEnvironment{}, [] { }, [] { }), {width, 300});
        settle();
        saveScreenshots(screen.window(), mine ? "bubble-mine" : "bubble-theirs");
        const QRect words = frameIn(screen, "Hello there, this is a message long enough to wrap twice over");
        const QRect label = frameIn(screen, "To ops");
        const QRect waiting = frameIn(screen, "Waiting until it next works");
        const QRect copy = frameIn(screen, "Copy and open its window");
        if (mine) {
            EXPECT_GE(words.left(), 100);
            EXPECT_GE(waiting.left(), 100);
            // QRect's right is the last column inside, so a label that touches the edge of 380
            // ends at 379, and the action 12 further in ends at 367.
            EXPECT_EQ(label.right(), width - 1);
            EXPECT_EQ(copy.right(), width - 1 - 12);
        } else {
            EXPECT_EQ(label.left(), 0);
            EXPECT_EQ(waiting.left(), 12);
        }
        // The order under the bubble is the same on both sides: first the note, then the action.
        EXPECT_LT(waiting.left(), copy.left());
    }
}

} // namespace
} // namespace lumvane::test
