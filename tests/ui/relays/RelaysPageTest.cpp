/*
 * Drives the relays page as a user would, through its pickers, field, map and recent rows, and
 * checks the draft in the navigation, the message log and the texts on the screen. The page, the
 * test and the model share one LocalSessionStore: a test writes a session record or a log entry to
 * disk, polls the store, and waits for the page to follow. Choosing ends sets the relay draft,
 * which decides whether the page shows a conversation or the recent relays. The picture tests put
 * RelayMessage on a screen of its own and look at the pixels, as decoding happens in the
 * background.
 */
#include "ui/relays/RelaysView.h"

#include "app/pages/PictureCache.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Names.h"
#include "core/sessions/ClaudeSessions.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SpriteClock.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/Widgets.h"
#include "ui/relays/RelayEnds.h"
#include "ui/relays/RelayMapView.h"
#include "ui/relays/RelayMessage.h"
#include "ui/relays/RelayPanel.h"
#include "ui/relays/RelayPicture.h"
#include "ui/shell/Parts.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

namespace lumvane::test {
namespace {

using testing::Contains;

// The members are made from top to bottom, so the sample world is in place before the page is
// built. The constructor's body runs after them all, so the store connects with the page already
// showing.
class RelaysPage : public testing::Test {
protected:
    RelaysPage() { await(local.connect()); }

    bool comesToShow(const QString& part) const
    {
        // The texts are joined by line breaks so that a part can be looked for inside any of them.
        // It waits, as most changes here arrive after a poll or a write.
        return waitUntil([&] { return screen.texts().join('\n').contains(part); });
    }

    // An idle Codex session, whose name is its id.
    void enterCodex(const QString& id)
    {
        // The process id is the test's own, so the record belongs to a process that is running for
        // as long as the test does.
        const QJsonObject record{{"pid", QCoreApplication::applicationPid()},
                                 {"sessionId", id},
                                 {"hostSessionId", "local_" + id},
                                 {"name", id},
                                 {"tool", "codex"},
                                 {"status", "idle"}};
        Files::write(ClaudeSessions::codexDirectory() + u'/' + id + ".json", Json::compact(record));
        // The file alone changes nothing on the page: the store has to read it first.
        await(local.poll());
    }

    AppFixture app;
    AppModel& model = app.model;
    LocalSessionStore& local = model.local();
    const SampleWorld world{model};
    const Screen screen{make<RelaysView>(Parts::relays(model)), {1000, 700}};
    // The field is found by its accessible name, which contains the name of the session that it
    // writes to. It fits only while `world.outsideWaiting` is the target.
    const QString field = "Message Upgrade the tax library";
};

TEST_F(RelaysPage, ThePickersNeverLeaveBothEndsTheSame)
{
    model.navigation().setRelayDraft(RelayDraft{world.outsideWorking, world.outsideWaiting});
    screen.click("Swap");
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{world.outsideWaiting, world.outsideWorking}));

    screen.click("To");
    // This session is already the sender after the swap. As the target it can't be both, so the
    // sender falls back to the person.
    Screen::choose("Upgrade the tax library  ·  Claude Code");
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{Messages::person, world.outsideWaiting}));
    // With the person as the sender, the ends can't be swapped and there is no last reply to add.
    EXPECT_FALSE(screen.get("Swap")->isEnabled());
    EXPECT_FALSE(screen.find("Add its last reply"));

    screen.click("From");
    Screen::choose("Upgrade the tax library  ·  Claude Code");
    // The same clash from the other side: the target becomes the sender, and a new target has to
    // be found for it. That may come a little later, so the test waits before it reads the value.
    ASSERT_TRUE(waitUntil([&] { return model.navigation().relayDraft()->to.has_value(); }));
    EXPECT_EQ(model.navigation().relayDraft()->from, world.outsideWaiting);
    EXPECT_NE(model.navigation().relayDraft()->to, world.outsideWaiting);
}

TEST_F(RelaysPage, AFailedRelayIsShownAndKeepsItsText)
{
    const RelayDraft draft{world.outsideWorking, world.outsideWaiting};
    model.navigation().setRelayDraft(draft);
    screen.type(field, "Read this:");
    screen.click("Add its last reply");
    ASSERT_TRUE(comesToShow("Read this:\n\nI found the cause."));

    // A plain file takes the place of the folder that the message would be put in, so that sending
    // fails on a real error of the file system.
    const QString obstacle = Messages::directory() + "/inbox/" + world.outsideWaiting;
    Files::write(obstacle, "a file in place of the inbox");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Couldn't"));

    screen.press(Qt::Key_Escape);
    EXPECT_EQ(model.navigation().relayDraft(), std::nullopt);
    EXPECT_TRUE(comesToShow("No relays yet."));
    // Choosing the same ends again brings back the text that was not sent, but not the error,
    // which belonged to the earlier attempt.
    model.navigation().setRelayDraft(draft);
    EXPECT_TRUE(comesToShow("Read this:"));
    EXPECT_FALSE(screen.texts().join('\n').contains("Couldn't"));

    QFile::remove(obstacle);
    // The second press finds the message already on its way or sent and must not send it again, as
    // the log's single entry shows.
    screen.press(Qt::Key_Return);
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(comesToShow("Unsend"));
    EXPECT_EQ(Messages::log(10).size(), 1);
    // The text is now in the conversation alone. If the field had kept it, it would be found
    // twice.
    EXPECT_TRUE(waitUntil([&] { return screen.texts().filter("Read this:").size() == 1; }));
}

// A paste longer than a hook could hand over is refused under the field, which keeps it to be cut down.
TEST_F(RelaysPage, AMessageTooLongForAHookIsRefusedAndKeepsItsText)
{
    model.navigation().setRelayDraft(RelayDraft{world.outsideWorking, world.outsideWaiting});
    // The line is 23 bytes long with its line break. The division rounds down, so one more line
    // always goes over the limit: for a limit of 100 it would be 5 lines, or 115 bytes.
    const QString pasted = QString("a line of a pasted log\n").repeated(Messages::mostMessageBytes / 23 + 1);
    auto* area = static_cast<TextArea*>(screen.get(field));
    area->setFocus();
    Clipboard::copy(pasted);
    area->paste();
    // A long paste goes into the field bit by bit. Sending before it is complete would test a
    // shorter text.
    ASSERT_TRUE(waitUntil([&] { return !area->isFilling(); }));
    screen.click("Send");
    ASSERT_TRUE(comesToShow(Messages::tooLong()));
    // Compared inside EXPECT_TRUE so that a failure prints the number of characters and not the
    // whole paste twice.
    EXPECT_TRUE(area->text() == pasted) << "the field holds " << area->text().size() << " characters";
    EXPECT_TRUE(Messages::log(10).isEmpty());
    saveScreenshots(screen.window(), "relay-too-long");

    // With everything selected, the typed line replaces the paste, and the refusal has to go once
    // the shorter text is sent.
    area->selectAll();
    screen.type(field, "Only the failing lines");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Unsend"));
    EXPECT_FALSE(screen.texts().contains(Messages::tooLong()));
}

// Ctrl+Return belongs to Send, so it sends while the focus is elsewhere in the window.
TEST_F(RelaysPage, CtrlReturnSendsFromAnywhereInTheWindow)
{
    model.navigation().setRelayDraft(RelayDraft{world.outsideWorking, world.outsideWaiting});
    screen.type(field, "Look at the failing test");
    // Moves the focus out of the field, so that the keys can't reach Send by way of it.
    screen.get("From")->setFocus();
    screen.press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(comesToShow("Unsend"));
    EXPECT_EQ(Messages::log(10).size(), 1);
}

// A recent relay is a plain row: the pointer over it lights nothing up.
TEST_F(RelaysPage, ARecentRelayIsAPlainRow)
{
    model.navigation().setRelayDraft(RelayDraft{Messages::person, world.outsideWaiting});
    screen.type(field, "Look at the failing test");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Unsend"));
    // The recent relays are shown only while no draft is chosen.
    model.navigation().setRelayDraft(std::nullopt);
    ASSERT_TRUE(comesToShow("Upgrade the tax library and You"));

    QWidget* name = screen.get("Upgrade the tax library and You");
    // The name may be found on the row itself or on a text inside it. Either way the test needs
    // the whole row, as a highlight would be drawn there.
    QWidget* row = dynamic_cast<Clickable*>(name) ? name : Widgets::ancestor<Clickable>(name);
    ASSERT_TRUE(row);
    const QImage before = row->grab().toImage();
    screen.hover("Upgrade the tax library and You");
    settle();
    EXPECT_TRUE(row->grab().toImage() == before) << "the row lights up under the pointer";
    // Plain to look at, the row still opens its conversation.
    screen.click("Upgrade the tax library and You");
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{Messages::person, world.outsideWaiting}));
}

// A name that reverses what follows, or that is written right to left, neither turns nor moves its neighbours.
TEST_F(RelaysPage, ANameIsLaidOutApartFromItsNeighbours)
{
    // The name is written right to left and ends in a U+202E that nothing closes, so without care
    // it would turn the words after it as well.
    const QString name = QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD\u202E");
    model.tools().rename(world.outsideWaiting, name);
    model.navigation().setRelayDraft(RelayDraft{Messages::person, world.outsideWaiting});
    screen.type(QStringLiteral(u"Message \u05E9\u05DC\u05D5\u05DD‹RLO›"), "Look at the failing test");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Unsend"));
    model.navigation().setRelayDraft(std::nullopt);
    const QString row = QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD‹RLO› and You");
    ASSERT_TRUE(comesToShow(row));

    const auto texts = Widgets::descendants<Text>(screen.window());
    // The text is taken from the widget itself, as the check below needs the invisible marks that
    // the searches above do without.
    const auto found = std::ranges::find_if(texts, [](const Text* text) { return text->text().endsWith(" and You"); });
    ASSERT_NE(found, texts.end());
    const QString shown = (*found)->text();
    // U+2068 and U+2069 enclose the name and keep its direction to itself, while the override
    // inside has become a visible mark.
    EXPECT_EQ(shown, QStringLiteral(u"\u2068\u05E9\u05DC\u05D5\u05DD‹RLO›\u2069 and You"));
    // Laid out as a text of the kit's is: the row reads from the left, the name first.
    QTextLayout layout(shown);
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Position 0 is the enclosing mark, so position 1 is where the name's letters start. It has to
    // lie to the left of "and".
    EXPECT_LT(line.cursorToX(1), line.cursorToX(shown.indexOf("and")));
}

TEST_F(RelaysPage, AnEndedSessionsConversationStaysReadableWithItsPictures)
{
    const QString picture = inHome("shot.png");
    // Five times as wide as the room for a picture, so it must show at 200 by 80, with its
    // proportions kept.
    QImage(1000, 400, QImage::Format_Mono).save(picture);
    writeInHome("broken.png", "no picture");
    // Written straight into the log with a sender that no session has, as if that session had
    // ended since.
    Messages::appendLog(
        Messages::compose("gone", "Old helper", Messages::person, "Ada", "See ~/shot.png and ~/broken.png"));
    await(local.poll());

    screen.click("Old helper and You");
    // The conversation opens with the person as the sender, although its one message went the
    // other way.
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{Messages::person, "gone"}));
    EXPECT_THAT(screen.texts(), Contains("One of these sessions has ended. Choose another to send a message."));
    EXPECT_THAT(screen.texts(), Contains("Old helper (ended)"));
    ASSERT_TRUE(waitUntil([&] { return screen.find(picture) && screen.get(picture)->size() == QSize(200, 80); }));
    const auto shown = [&] {
        // Only visible pictures count: the file that isn't an image must not leave an empty frame
        // beside the real one.
        return std::ranges::count_if(Widgets::descendants<RelayPicture>(screen.window()),
                                     [](const QWidget* each) { return each->isVisible(); });
    };
    EXPECT_TRUE(waitUntil([&] { return shown() == 1; }));
    saveScreenshots(screen.window(), "relays-pictures");
}

// However many messages name a picture, it is decoded once for them all, and let go far from sight.
TEST_F(RelaysPage, MessagesThatNameOnePictureShareItsDecodeAndLetItGoFarFromSight)
{
    const QString picture = inHome("shared.png");
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(picture);
    Column column{};
    for (int number = 0; number < 30; ++number) {
        const auto message = Messages::compose(world.outsideWorking, "Cache", world.outsideWaiting, "Tax",
                                               QString("Shot %1: ~/shared.png").arg(number));
        column.add(make<RelayMessage>(local, message, false, QString("Cache")));
    }
    // The cache is shared by the whole process and may already hold something, so only the growth
    // from here on is measured.
    const qint64 kept = PictureCache::shared().keptBytes();
    // The gap below the messages gives the page enough height to scroll the pictures far out of
    // sight.
    ScrollArea* area = make<ScrollArea>(column.add(Gap{8000}));
    // This screen hides the fixture's own of the same name, so the lambdas below look at these
    // messages and not at the page.
    const Screen screen(area, {400, 600});
    const auto pictures = [&] { return Widgets::descendants<RelayPicture>(screen.window()); };
    // Looks at the pixel in the middle: a picture that only keeps its room has another colour
    // there. The width is checked first, as a widget without any gives an image with no pixels.
    const auto drawn = [](QWidget* shown) {
        return shown->width() > 0 && shown->grab().toImage().pixelColor(shown->rect().center()) == Qt::darkCyan;
    };
    ASSERT_TRUE(waitUntil([&] { return pictures().size() == 30 && drawn(pictures().first()); }));
    // The growth is the size of one decoded image, not of thirty.
    EXPECT_EQ(PictureCache::shared().keptBytes() - kept, QImage(picture).sizeInBytes());

    area->scrollToEnd();
    EXPECT_TRUE(waitUntil([&] { return !drawn(pictures().first()); }));
    // Keeping the size stops the messages from jumping as pictures come and go during scrolling.
    EXPECT_EQ(pictures().first()->size(), QSize(200, 200)); // it keeps its room
    area->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(waitUntil([&] { return drawn(pictures().first()); }));
}

TEST_F(RelaysPage, AWokenSessionShowsThatItAnswersAndWhyItDidNot)
{
    Files::makeFolder(inHome(".codex"));
    // The script ends at once unless it is called with `exec`. Then it waits for a file named go
    // in the home folder and fails, so the test decides how long the session seems to be
    // answering.
    scriptProgram("codex", R"([ "$1" = exec ] || exit; until [ -e ~/go ]; do sleep 0.05; done; exit 1)");
    // Connects again now that the program and its folder are there, before the session is entered
    // and woken.
    await(local.connect());
    enterCodex("Checker");
    screen.click("Checker");
    screen.type("Message Checker", "Is it right?");
    screen.click("Send");
    ASSERT_TRUE(comesToShow("Checker is answering"));
    EXPECT_TRUE(screen.shows("Answering"));
    // Once the session has begun to answer, the message can no longer be taken back.
    EXPECT_FALSE(screen.shows("Unsend"));
    saveScreenshots(screen.window(), "relays-answering");

    // Lets the script end with status 1, which the page reports as no answer.
    writeInHome("go", "");
    ASSERT_TRUE(comesToShow("Checker: Codex didn't answer."));
    EXPECT_FALSE(screen.shows("Answering"));
    // Nothing moves on the page any more, so the clock behind the animation has to stop too.
    EXPECT_TRUE(waitUntil([] { return !SpriteClock::isRunning(); }));
    saveScreenshots(screen.window(), "relays-refused");
}

TEST_F(RelaysPage, TheMapOpensCurvesAndSessionsAndOffersThoseThatDoNotFit)
{
    Messages::appendLog(Messages::compose(world.outsideWorking, "Cache", world.outsideWaiting, "Tax", "Any news?"));
    // Twenty more sessions are more than the map can hold, which brings up the menu of those that
    // don't fit.
    for (int index = 10; index < 30; ++index)
        enterCodex("Helper " + QString::number(index));
    RelayMapView* map = Widgets::descendants<RelayMapView>(screen.window()).first();
    // A second scene, built from the map's own size and the same sessions and links, tells the
    // test where the curve runs and which sessions were left out.
    const RelayScene scene(map->size(), local.sessions(), RelayMap::links(local.messages()), {});

    const QWidget* panel = Widgets::descendants<RelayPanel>(screen.window()).first();
    EXPECT_EQ(panel->x() - map->x() - map->width(), 8 + 1 + 8); // around the divider

    // A tile lights up only while it is chosen or dropped on.
    QWidget* you = screen.get("You");
    const auto looks = [you] { return you->grab().toImage(); };
    const QImage still = looks();
    screen.hover("You");
    // The picture under the pointer equals the one before, pixel by pixel.
    EXPECT_EQ(looks(), still);

    // The middle of the curve is clear of both tiles, so the click can only mean the conversation.
    QTest::mouseClick(map, Qt::LeftButton, {}, scene.routes.first().curve.point(0.5).toPoint());
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{world.outsideWorking, world.outsideWaiting}));
    saveScreenshots(screen.window(), "relays-crowded");
    // A press on the empty corner changes nothing yet. The choice is cleared only by the release.
    QTest::mousePress(map, Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(model.navigation().relayDraft(),
              (RelayDraft{world.outsideWorking, world.outsideWaiting})); // a click is not over yet
    QTest::mouseRelease(map, Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(model.navigation().relayDraft(), std::nullopt);

    const ClaudeSession hidden = scene.overflow.first();
    // The button's text carries the number of sessions left out, so it also checks that the page
    // and the test's scene agree on it.
    screen.click(QString("%1 more").arg(scene.overflow.size()));
    Screen::choose(RelayEnds::menuTitle(model.tools(), hidden));
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{Messages::person, hidden.sessionID}));

    screen.openContextMenu("Migrate the image cache");
    Screen::choose("Show Changes");
    EXPECT_EQ(model.navigation().changesIn.value()->sessionID, world.outsideWorking);
}

// A conversation that has no message yet answers nothing: its curve is drawn with still dots.
TEST_F(RelaysPage, AConversationWithoutMessagesIsDrawnStill)
{
    // The last field, which would hold the conversation's messages, is left empty.
    const Live<QList<RelayMap::Link>> links(
        QList{RelayMap::Link{world.outsideWorking, world.outsideWaiting, "Cache", "Tax", {}}});
    RelayMapView map(Parts::relays(model), links);
    map.resize(800, 600);
    settle();
    // Grabbing the widget makes it paint, so this goes through the drawing of a curve that has no
    // message to go by.
    const QImage drawn = map.grab().toImage();
    EXPECT_FALSE(drawn.isNull());
}

// The pictures that a message names are looked for again as the store changes: one saved just after the message shows.
TEST_F(RelaysPage, APictureSavedJustAfterItsMessageComesToShow)
{
    const Messages::Message message =
        Messages::compose(world.outsideWorking, "Cache", world.outsideWaiting, "Tax", "See ~/late.png");
    const Screen bubble(make<RelayMessage>(local, message, false, QString("Cache")), {400, 400});
    settle();
    // The file isn't there yet, so the name stays plain text with no picture under it.
    EXPECT_TRUE(Widgets::descendants<RelayPicture>(bubble.window()).isEmpty());

    QImage(40, 40, QImage::Format_Mono).save(inHome("late.png"));
    // Any new message will do: it makes the store change at the next poll, and that is what makes
    // the bubble look for its pictures again.
    Messages::appendLog(Messages::compose(world.outsideWaiting, "Tax", world.outsideWorking, "Cache", "Got it"));
    await(local.poll());
    EXPECT_TRUE(waitUntil([&] { return bubble.find(inHome("late.png")); }));
}

// Each look reads only what changed since the one before: one that is found as it was, even unreadable now, stays as
// it was read.
TEST_F(RelaysPage, ALookReadsAgainOnlyThePicturesThatChanged)
{
    const QString first = inHome("first.png");
    const QString second = inHome("second.png");
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    green.save(first);
    const Messages::Message message = Messages::compose(world.outsideWorking, "Cache", world.outsideWaiting, "Tax",
                                                        "See ~/first.png and ~/second.png");
    const Screen bubble(make<RelayMessage>(local, message, false, QString("Cache")), {400, 400});
    // The picture is decoded on a worker after it has taken its place: it is drawn before the file changes.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* shown = bubble.find(first);
        const QImage drawn = shown ? shown->grab().toImage() : QImage();
        return !drawn.isNull() && drawn.pixelColor(drawn.rect().center()) == QColor(Qt::green);
    }));

    // The time of the last change is kept and put back after the contents are spoilt, so that the
    // file looks untouched to the next look.
    const QDateTime modified = Files::modified(first).value();
    Files::write(first, "no picture");
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite) && written.setFileTime(modified, QFileDevice::FileModificationTime));
    written.close();
    QImage(40, 40, QImage::Format_Mono).save(second);
    Messages::appendLog(Messages::compose(world.outsideWaiting, "Tax", world.outsideWorking, "Cache", "Got it"));
    await(local.poll());
    // The second picture coming to show proves that a new look has taken place. Only then does it
    // mean something that the first is still there.
    EXPECT_TRUE(waitUntil([&] { return bubble.find(second); }));
    EXPECT_TRUE(bubble.find(first));

    // Saved over, it shows as it is now.
    QImage(80, 40, QImage::Format_Mono).save(first);
    Messages::appendLog(Messages::compose(world.outsideWaiting, "Tax", world.outsideWorking, "Cache", "Again"));
    await(local.poll());
    // The new file has a later time, so it is read again, and its new shape of 2 to 1 shows in the
    // size of 200 by 100.
    EXPECT_TRUE(waitUntil([&] { return bubble.find(first) && bubble.get(first)->size() == QSize(200, 100); }));
}

// A message may name more pictures than memory holds: each is decoded only as it comes near sight. One far below is
// drawn as its file is when it is scrolled to, not as it was when the message was looked at.
TEST_F(RelaysPage, APictureIsDecodedOnlyAsItComesNearSight)
{
    // An assertion in here leaves only the lambda: the test reports the failure but goes on after
    // the call.
    const auto save = [](const QString& path, Qt::GlobalColor color) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path));
    };
    Files::makeFolder(inHome("shots"));
    QStringList named;
    // The name is added to the list first, and the reference to the new entry is then used to save
    // the file.
    for (int number = 0; number < 120; ++number)
        save(named.emplace_back(inHome(QString("shots/%1.png").arg(number))), Qt::green);
    const QDateTime saved = Files::modified(named.last()).value();
    const Messages::Message message =
        Messages::compose(world.outsideWorking, "Cache", world.outsideWaiting, "Tax", "See " + named.join(' '));
    ScrollArea* area = make<ScrollArea>(make<RelayMessage>(local, message, false, QString("Cache")));
    const Screen bubble(area, {400, 400});
    const auto colorOf = [&](const QString& path) {
        QWidget* picture = bubble.find(path);
        const QImage drawn = picture ? picture->grab().toImage() : QImage();
        // With nothing to grab it gives an invalid colour, which equals neither green nor red, so
        // the waits below simply go on.
        return drawn.isNull() ? QColor() : drawn.pixelColor(drawn.rect().center());
    };
    ASSERT_TRUE(waitUntil([&] { return colorOf(named.first()) == QColor(Qt::green); }));
    // The last picture has its place in the message from the start, although it is far out of
    // sight.
    ASSERT_TRUE(bubble.find(named.last()));
    saveScreenshots(bubble.window(), "relays-pictures");

    // The file turns red while its time is put back, so nothing tells the message that it changed.
    // Red after scrolling can then only come from decoding the file at that moment, where an early
    // decode would still be green.
    save(named.last(), Qt::red);
    QFile written(named.last());
    ASSERT_TRUE(written.open(QIODevice::ReadWrite) && written.setFileTime(saved, QFileDevice::FileModificationTime));
    written.close();
    area->scrollToEnd();
    EXPECT_TRUE(waitUntil([&] { return colorOf(named.last()) == QColor(Qt::red); }))
        << colorOf(named.last()).name().toStdString();
}

TEST(RelayEnds, TheDeliverySentenceFollowsTheToolAndItsState)
{
    AppModel model;
    // Words the delivery for a target "t" of the given tool and state. Without a sender, the
    // message is taken to come from the person.
    const auto sentence = [&](const QString& tool, const QString& status,
                              const std::optional<ClaudeSession>& from = {}) {
        return RelayEnds::delivery(
            model.local(), model.tools(),
            {.sessionID = "t", .name = "T", .status = Word<ClaudeSession::Status>(status), .tool = tool}, from);
    };
    // The names are laid out apart from the sentence.
    const QString t = Names::shown("T");
    // An idle Codex session can be woken, so it starts at once. With no sending session, the
    // answer is shown on the page.
    EXPECT_EQ(sentence("codex", "idle"), t + " starts on it now. The answer shows here.");
    // A session in the middle of something isn't woken but gets the message as it goes on. Here
    // there is a sending session, and the answer goes back to it.
    EXPECT_EQ(sentence("codex", "waiting", ClaudeSession{.name = "S"}),
              t + " gets it on its next step. The answer goes back to " + Names::shown("S") + ".");
    EXPECT_EQ(sentence("claude", "busy"), t + " gets it on its next step.");
    EXPECT_EQ(sentence("claude", "idle"), t + " is idle and gets it the next time it works.");
    await(model.local().connect());
    // Replaces the store's list of hosted sessions with one that holds "t". The same idle Claude
    // session that had to wait for its next work can now be started.
    model.local().hosted = [] { return QSet<QString>{"t"}; };
    EXPECT_EQ(sentence("claude", "idle"), t + " starts on it now.");
    model.local().setWakeCodex(false);
    // With waking turned off, an idle Codex session gets the same sentence as an idle Claude
    // session that isn't hosted.
    EXPECT_EQ(sentence("codex", "idle"), t + " is idle and gets it the next time it works.");
}

} // namespace
} // namespace lumvane::test
