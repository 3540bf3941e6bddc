/*
 * Opens the side chat panel over a model's chat store and checks the two states that look
 * different: a session with no chats yet, and one with two of them. The first test measures the
 * margins around the header and the field in window coordinates. The second fills the store before
 * the panel is built, then opens the header's menu by a click and reads the popup.
 */
#include "ui/conversation/SideChatPanel.h"

#include "app/AppModel.h"
#include "app/sessions/SideChatStore.h"
#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/kit/ChatField.h"

#include "ui/shell/Parts.h"
#include <QMenu>
#include <QTest>

namespace lumvane::test {
namespace {

// Maps the widget's origin to the window, as its position alone would count from its parent.
QRect frameIn(const Screen& screen, const QString& name)
{
    const QWidget* widget = screen.get(name);
    return {widget->mapTo(screen.window(), QPoint()), widget->size()};
}

TEST(SideChatPanel, ANewChatExplainsItselfWithinItsMargins)
{
    AppModel model;
    const Live<ClaudeSession> session{{.sessionID = "s1", .name = "api", .tool = "claude"}};
    constexpr QSize size{380, 500};
    const Screen screen(make<SideChatPanel>(Parts::sideChats(model), session), size);
    // Without a chat there is nothing to pick from, and the panel already is a new one, so both
    // controls are off.
    EXPECT_FALSE(screen.get("Side chat")->isEnabled());
    EXPECT_FALSE(screen.get("New")->isEnabled());
    EXPECT_TRUE(screen.shows("Ask about api while it keeps working. The answer comes from a copy of its conversation, "
                             "which can read files but not change them, and the session never sees it."));
    saveScreenshots(screen.window(), "side-chat-new");

    EXPECT_EQ(frameIn(screen, "Side chat").left(), 12);
    EXPECT_EQ(frameIn(screen, "Side chat").top(), 8);
    // The last column of 380 is 379, so with a margin of 12 the button ends at 367.
    EXPECT_EQ(frameIn(screen, "Close").right(), size.width() - 1 - 12);
    QWidget* field = screen.get("Ask a side question");
    // The name belongs to a widget inside the composer, so climb to the ChatField around it, which
    // has to exist for the loop to end.
    while (!dynamic_cast<ChatField*>(field))
        field = field->parentWidget();
    // contentsRect leaves out the margins that the composer itself keeps.
    const QRect box = field->contentsRect().translated(field->mapTo(screen.window(), QPoint()));
    EXPECT_EQ(box.left(), 12);
    EXPECT_EQ(size.height() - 1 - box.bottom(), 12);
}

// The menu lists a session's side chats as plain items, most recent first.
TEST(SideChatPanel, ListsItsChatsAsPlainItems)
{
    AppModel model;
    const ClaudeSession about{.sessionID = "s1", .name = "api", .tool = "claude"};
    const Live<ClaudeSession> session{about};
    SideChatStore& side = model.side();
    SideChat first = SideChat::about(about);
    first.addQuestion("Why the retry?");
    SideChat second = SideChat::about(about);
    second.addQuestion("Which tests ran?");
    // The newer chat is put in front, and the menu is expected to keep that order.
    side.chats = {second, first};
    // The open chat's question becomes the title of the button that is clicked below.
    side.setOpen("s1", second.id);
    const Screen screen(make<SideChatPanel>(Parts::sideChats(model), session), {380, 500});
    QTest::mouseClick(screen.get("Which tests ran?"), Qt::LeftButton);
    EXPECT_EQ(Screen::menuTitles(), (QStringList{"Which tests ran?", "Why the retry?"}));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions())
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    // A menu left open would remain the active popup.
    menu->close();
}

} // namespace
} // namespace lumvane::test
