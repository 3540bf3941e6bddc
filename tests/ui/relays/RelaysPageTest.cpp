#include "ui/relays/RelaysView.h"

#include "app/LocalSessionStore.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/relays/RelayEnds.h"
#include "ui/relays/RelayPicture.h"

namespace lumvane::test {
namespace {

using testing::Contains;

class RelaysPage : public testing::Test {
protected:
    RelaysPage() { local.connect(); }

    bool comesToShow(const QString& part) const
    {
        return waitUntil([&] { return screen.texts().join('\n').contains(part); });
    }

    AppFixture app;
    AppModel& model = app.model;
    LocalSessionStore& local = model.local();
    const SampleWorld world{model};
    const Screen screen{make<RelaysView>(model), {1000, 700}};
    const QString field = "Message Upgrade the tax library";
};

TEST_F(RelaysPage, ThePickersNeverLeaveBothEndsTheSame)
{
    model.setRelayDraft(RelayDraft{world.outsideWorking, world.outsideWaiting});
    screen.click("Swap");
    EXPECT_EQ(model.relayDraft(), (RelayDraft{world.outsideWaiting, world.outsideWorking}));

    screen.click("To");
    Screen::choose("Upgrade the tax library  ·  Claude Code");
    EXPECT_EQ(model.relayDraft(), (RelayDraft{Messages::person, world.outsideWaiting}));
    EXPECT_FALSE(screen.get("Swap")->isEnabled());
    EXPECT_FALSE(screen.find("Add its last reply"));

    screen.click("From");
    Screen::choose("Upgrade the tax library  ·  Claude Code");
    ASSERT_TRUE(waitUntil([&] { return model.relayDraft()->to.has_value(); }));
    EXPECT_EQ(model.relayDraft()->from, world.outsideWaiting);
    EXPECT_NE(model.relayDraft()->to, world.outsideWaiting);
}

TEST_F(RelaysPage, AFailedRelayIsShownAndKeepsItsText)
{
    const RelayDraft draft{world.outsideWorking, world.outsideWaiting};
    model.setRelayDraft(draft);
    screen.type(field, "Read this:");
    screen.click("Add its last reply");
    ASSERT_TRUE(comesToShow("Read this:\n\nI found the cause."));

    const QString obstacle = Messages::directory() + "/inbox/" + world.outsideWaiting;
    Files::write(obstacle, "a file in place of the inbox");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Couldn't"));

    screen.press(Qt::Key_Escape);
    EXPECT_EQ(model.relayDraft(), std::nullopt);
    EXPECT_TRUE(comesToShow("No relays yet."));
    model.setRelayDraft(draft);
    EXPECT_TRUE(comesToShow("Read this:"));
    EXPECT_FALSE(screen.texts().join('\n').contains("Couldn't"));

    QFile::remove(obstacle);
    screen.press(Qt::Key_Return);
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(comesToShow("Unsend"));
    EXPECT_EQ(Messages::log(10).size(), 1);
    EXPECT_TRUE(waitUntil([&] { return screen.texts().filter("Read this:").size() == 1; }));
}

TEST_F(RelaysPage, AnEndedSessionsConversationStaysReadableWithItsPictures)
{
    const QString picture = Paths::join(Paths::home(), "shot.png");
    QImage(1000, 400, QImage::Format_Mono).save(picture);
    writeInHome("broken.png", "no picture");
    Messages::appendLog(
        Messages::compose("gone", "Old helper", Messages::person, "Ada", "See ~/shot.png and ~/broken.png"));
    await(local.poll());

    screen.click("Old helper and You");
    EXPECT_EQ(model.relayDraft(), (RelayDraft{Messages::person, "gone"}));
    EXPECT_THAT(screen.texts(), Contains("One of these sessions has ended. Choose another to send a message."));
    EXPECT_THAT(screen.texts(), Contains("Old helper (ended)"));
    ASSERT_TRUE(waitUntil([&] { return screen.find(picture); }));
    EXPECT_EQ(screen.get(picture)->size(), QSize(200, 80));
    EXPECT_EQ(Widgets::descendants<RelayPicture>(screen.window()).size(), 1);
}

TEST(RelayEnds, TheDeliverySentenceFollowsTheToolAndItsState)
{
    AppModel model;
    const auto sentence = [&](const QString& tool, const QString& status,
                              const std::optional<ClaudeSession>& from = {}) {
        return RelayEnds::delivery(model, {.sessionID = "t", .name = "T", .status = status, .tool = tool}, from);
    };
    EXPECT_EQ(sentence("codex", "idle"), "T starts on it now. The answer shows here.");
    EXPECT_EQ(sentence("codex", "waiting", ClaudeSession{.name = "S"}),
              "T gets it on its next step. The answer goes back to S.");
    EXPECT_EQ(sentence("claude", "busy"), "T gets it on its next step.");
    EXPECT_EQ(sentence("claude", "idle"), "T is idle and gets it the next time it works.");
    model.local().connect();
    model.local().hosted = [] { return QSet<QString>{"t"}; };
    EXPECT_EQ(sentence("claude", "idle"), "T starts on it now.");
    model.local().setWakeCodex(false);
    EXPECT_EQ(sentence("codex", "idle"), "T is idle and gets it the next time it works.");
}

} // namespace
} // namespace lumvane::test
