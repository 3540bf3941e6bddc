#include "ui/cloud/WorkspaceChatView.h"
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/backend/Wire.h"
#include "support/ui/Screen.h"
#include "support/ui/SteadyFrames.h"
#include "ui/art/SpriteView.h"
#include "ui/cloud/ChatLine.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sight.h"
#include "ui/visuals/FileCard.h"

#include <QScrollBar>

namespace lumvane::test {
namespace {

struct WorkspaceChat : testing::Test {
    WorkspaceChat()
    {
        backend.use();
        await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    }

    void agentSays(const QString& body)
    {
        backend.edit([&](nlohmann::json& world) {
            auto& chat = world["workspaces"][0]["chat"];
            // This is a copy, so the message it is modelled on stays as it was. The new one keeps
            // its sender and other fields and differs in id, body and time. The chat must already
            // hold three messages.
            auto message = chat[2];
            message.update(
                {{"id", backend::newId()}, {"body", body.toStdString()}, {"created_at", backend::timestamp()}});
            chat.push_back(message);
        });
    }

    StandInBackend backend;
    AppModel model;
};

TEST_F(WorkspaceChat, SaysThatTheBackendIsDownAndRecoversButAsksOnceWhoTheUserIs)
{
    // Each operation fails once and then gets its usual answer.
    for (const char* operation : {"workspace_chat", "town_viewer"})
        backend.answer(operation, 500, R"({"message": "Back in a minute."})");
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Back in a minute."); }));
    EXPECT_TRUE(screen.find("Loading"));

    // Without knowing who the user is, the page draws the user's own messages as somebody else's, name and all.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper"); }));
    EXPECT_TRUE(screen.shows("Ada"));
    EXPECT_FALSE(screen.shows("Back in a minute."));
    EXPECT_FALSE(screen.find("Loading"));
    // Load 1 fails, load 2 brings the messages, and load 3 shows that a further round has begun.
    // The question of who the user is must still stand at one call by then, although it failed.
    ASSERT_TRUE(waitUntil([&] { return backend.count("workspace_chat") == 3; }));
    EXPECT_EQ(backend.count("town_viewer"), 1);
}

TEST_F(WorkspaceChat, KeepsTheLastListQuietlyWhenTheBackendGoesAway)
{
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    // Juniper without Ada means that both the messages and the user are known, since the user's
    // own messages then carry no name.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper") && !screen.shows("Ada"); }));
    backend.setDown(true);
    await(model.cloud().refresh());
    ASSERT_TRUE(model.cloud().error());
    // The mark is taken after the store has noted its error, so that the next chat load is sure to
    // meet a backend that is down.
    const qsizetype loads = backend.count("workspace_chat");
    ASSERT_TRUE(waitUntil([&] { return backend.count("workspace_chat") > loads; }));
    // The count rises when the request arrives. Its failure still has to reach the page before the
    // absence of an error means anything.
    settle();
    EXPECT_FALSE(screen.shows(*model.cloud().error()));
    EXPECT_TRUE(screen.shows("Juniper"));
    EXPECT_FALSE(screen.shows("The service is down."));
}

TEST_F(WorkspaceChat, AnUnchangedReloadDoesNothingAndANewMessageComesIntoSight)
{
    for (int number = 0; number < 150; ++number)
        agentSays("Step " + QString::number(number));
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Step 149"); }));
    // The chat has more than 150 messages but fewer than 100 line widgets, so rows far out of
    // sight have none.
    EXPECT_LT(Widgets::descendants<ChatLine>(screen.window()).size(), 100);
    ScrollArea* area = Widgets::descendants<ScrollArea>(screen.window()).first();
    EXPECT_TRUE(area->isAtEnd());

    area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_TRUE(waitUntil([&] { return screen.shows("I left the details on the task."); }));
    // These are pointers to the widgets. If the list is equal after the reload, the same lines
    // stand in the same order and none was built anew.
    const auto lines = Widgets::descendants<ChatLine>(screen.window());
    // The third load starts only after the second has been applied.
    ASSERT_TRUE(waitUntil([&] { return backend.count("workspace_chat") == 3; }));
    EXPECT_EQ(Widgets::descendants<ChatLine>(screen.window()), lines);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);

    // It glides there, by way of the messages in between, where a jump would pass none of them. Each frame moves the
    // glide on by one frame's time here: a loaded computer may draw its first frame only after the glide should have
    // ended.
    const SteadyFrames frames;
    // A jump would record only its final value. With an end at 5000, for example, a glide also
    // records values such as 1200, and one of those between 0 and the end is enough.
    QList<int> passed;
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area,
                     [&passed](int value) { passed << value; });
    agentSays("All done");
    EXPECT_TRUE(waitUntil([&] { return screen.shows("All done") && area->isAtEnd(); }));
    // The new message makes the thread longer, so the end is read after the arrival and not
    // before.
    const int end = area->verticalScrollBar()->maximum();
    EXPECT_GE(std::ranges::count_if(passed, [end](int value) { return value > 0 && value < end; }), 1) << passed.size();
}

TEST_F(WorkspaceChat, OffersTheWorkspaceSettingsAsAGlyphWithItsTip)
{
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    const auto* button = dynamic_cast<HeaderButton*>(screen.get("Workspace settings"));
    ASSERT_TRUE(button);
    // A button narrower than its own name can't be drawing that name, so the words serve as its
    // accessible name alone.
    EXPECT_LT(button->sizeHint().width(), button->fontMetrics().horizontalAdvance("Workspace settings"));
    EXPECT_TRUE(button->accessibleDescription().startsWith("This workspace's settings, on "));
}

TEST_F(WorkspaceChat, DocksTheComposerOnABarAcrossThePage)
{
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper"); }));
    const QImage shot = screen.window()->grab().toImage();
    const QWidget* hint = screen.get("Every member and agent in Personal workspace reads this. Tag an agent with @ to "
                                     "hand it the message.");
    const int barY = hint->mapTo(screen.window(), QPoint()).y();
    // The sample lies 2 points from the window's left edge, level with the hint, so the bar must
    // reach past the composer's own column. A pixel of the image matches a point of the window
    // only at a pixel ratio of 1.
    EXPECT_EQ(shot.pixelColor(2, barY), Theme::bar.resolved());
    EXPECT_NE(shot.pixelColor(2, barY - 100), Theme::bar.resolved());
}

TEST_F(WorkspaceChat, EndsTheThreadWithAMarkerUnderTheLastMessage)
{
    // The window is kept low so that the thread is taller than its view, which the wait below
    // requires.
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)), {900, 360});
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper"); }));
    // Looked up afresh on each call, because lines are laid out while the thread glides. At least
    // one line must exist, as the result is dereferenced; the wait above sees to that.
    const auto lowest = [&] {
        const auto lines = Widgets::descendants<ChatLine>(screen.window());
        return *std::ranges::max_element(lines, {}, [&](const ChatLine* line) {
            return line->mapTo(screen.window(), QPoint(0, line->height())).y();
        });
    };
    const auto* area = Widgets::ancestor<ScrollArea>(lowest());
    ASSERT_TRUE(area);
    const QWidget* content = lowest();
    // Climbs to the viewport's direct child, the widget that scrolls, whose bottom edge the gap is
    // measured from.
    while (content->parentWidget() != area->viewport())
        content = content->parentWidget();
    // The thread glides to its end, laying out the messages that come into sight on the way: the last one is laid out
    // once the view stands at the end, taller than the view, with the lowest message in sight.
    const QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] {
        return content->height() > area->viewport()->height() && bar->value() == bar->maximum()
            && Sight::whollyInSight(lowest());
    }));
    const ChatLine* last = lowest();
    // 2 points to the 1-point marker, then the column's 16 points of padding.
    EXPECT_EQ(content->height() - last->mapTo(content, QPoint(0, last->height())).y(), 2 + 1 + 16);
}

TEST_F(WorkspaceChat, MarkdownEmbedsNoLocalFile)
{
    // The file really exists, so a missing card can't be put down to a missing file.
    const QString file = writeInHome("secret.html", "<p>private</p>");
    // The same file is named by its bare path and by a file address. The heading, list, code block
    // and table are there for the screenshot.
    agentSays(
        "## Findings\n\n![by path](" + file + ")\n\n![by address](file://" + file
        + ")\n\n- one `thing`\n- another\n\n```sh\nnpm test\n```\n\n| suite | time |\n|-|-:|\n| payments | 41 s |");
    const Screen screen(make<WorkspaceChatView>(Parts::cloudPage(model)));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("by path") && screen.shows("by address"); }));
    EXPECT_TRUE(Widgets::descendants<FileCard>(screen.window()).isEmpty());
    saveScreenshots(screen.window(), "chat-markdown");
}

TEST(ChatLine, ShowsWhatItsPlaceInARunAsksFor)
{
    const QDateTime sent(QDate(2020, 3, 5), QTime(15, 7));
    cloud::ChatRow row{.message = {.senderType = cloud::ChatParty::agent,
                                   .senderName = "Pilot",
                                   .kind = cloud::ChatKind::help,
                                   .body = "Stuck",
                                   .createdAt = sent},
                       .startsGroup = true,
                       .tagsMe = true};
    const Live<cloud::ChatRow> shown(row);
    const Screen screen(make<ChatLine>(shown));
    // The row also tags the reader, but a call for help takes the heading and MENTIONS YOU is left
    // out.
    EXPECT_EQ(screen.texts(), QStringList({"Pilot", "ASKING FOR HELP", "Stuck"}));
    // The sprite and the time belong to the line that ends a group, and this one only starts it.
    EXPECT_TRUE(Widgets::descendants<SpriteView>(screen.window()).isEmpty());

    row.message.kind = cloud::ChatKind::message;
    row.startsGroup = false;
    row.endsGroup = true;
    shown.set(row);
    EXPECT_EQ(screen.texts(), QStringList({"MENTIONS YOU", "Stuck", "Mar 5, 3:07\u202FPM"}));
    EXPECT_EQ(Widgets::descendants<SpriteView>(screen.window()).size(), 1);
    EXPECT_EQ(ChatLine::timeText(sent, sent.addSecs(3600)), "3:07 PM");
    // A default-built QLocale holds the current default. It is put back below, or later tests in
    // the same process would format their dates in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // An hour later on the same day the time is enough; two days later the date goes in front, in
    // the form the locale asks for.
    EXPECT_EQ(ChatLine::timeText(sent, sent.addDays(2)), "5. März, 15:07");
    QLocale::setDefault(before);

    row.message.kind = cloud::ChatKind::joined;
    shown.set(row);
    // The row still tags the reader and ends its group, but a joining line shows neither mark nor
    // time, just name and body in one text.
    EXPECT_EQ(screen.texts(), QStringList("Pilot · Stuck"));
}

} // namespace
} // namespace lumvane::test
