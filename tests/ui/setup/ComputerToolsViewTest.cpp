/*
 * Drives the containers and API key pages of ComputerToolsView through the texts and named widgets
 * on screen, with docker scripted and a private bus carrying the keyring. Results arrive
 * asynchronously, so a test waits for the text that marks the end of a step and only then checks
 * what else is shown, stored or was run. Two tests leave the view out and work APIKeysStore
 * directly, to see how the selected label in the settings follows the keyring.
 */
#include "ui/setup/ComputerToolsView.h"

#include "app/tools/APIKeysStore.h"
#include "base/Json.h"
#include "base/Settings.h"
#include "core/cloud/APIKeys.h"
#include "support/PrivateBus.h"
#include "support/ScriptedDocker.h"
#include "support/ui/Screen.h"

#include <QTest>

namespace lumvane::test {
namespace {

QString container(const QString& name, const QString& state, const QString& status)
{
    // The ID differs from the name, so a test can tell which of the two a command was given. The
    // newline after each object lets several containers be joined into one listing.
    const QJsonObject fields{
        {"ID", name + "-id"}, {"Names", name}, {"Image", name + ":latest"}, {"State", state}, {"Status", status}};
    return Json::compact(fields) + '\n';
}

struct ComputerToolsWindow : testing::Test {
    // Opening is a step of its own, so that a test can prepare the bus and the settings before the
    // view reads them.
    void open() { screen.emplace(make<ComputerToolsView>(), QSize(660, 460)); }

    bool comesToShow(const QString& text) const
    {
        return waitUntil([&] { return screen->shows(text); });
    }

    void clickOnceEnabled(const QString& name) const
    {
        // A failed ASSERT leaves only this helper: the click is skipped, but the calling test
        // carries on to its next check.
        ASSERT_TRUE(waitUntil([&] { return screen->find(name) && screen->get(name)->isEnabled(); })) << name;
        screen->click(name);
    }

    ScriptedDocker docker;
    // Declared after docker and so destroyed before it: the view never outlives the scripted
    // commands.
    std::optional<Screen> screen;
};

TEST_F(ComputerToolsWindow, StartsAndStopsContainersAndSaysWhatFailed)
{
    const QString others = container("redis", "paused", "Up 2 days (Paused)") + container("mail", "created", "Created");
    open();
    ASSERT_TRUE(comesToShow("No containers on this computer."));
    docker.answer("container ls", container("postgres", "running", "Up 3 hours") + others);
    clickOnceEnabled("Refresh");
    ASSERT_TRUE(comesToShow("Up 3 hours"));
    EXPECT_FALSE(screen->find("Start redis"));

    // Stopping lists the containers again, so the new listing has to be scripted before the click.
    // Emptying the command log makes value(0) below the stop itself and not an earlier listing.
    docker.answer("container ls", container("postgres", "exited", "Exited (0) 1 second ago") + others);
    docker.takeCommands();
    clickOnceEnabled("Stop postgres");
    ASSERT_TRUE(comesToShow("Exited (0) 1 second ago"));
    EXPECT_EQ(docker.takeCommands().value(0), "container stop -- postgres-id");

    // A failed start is followed by a fresh listing too. Waiting for that listing's status first
    // proves that the error survives it.
    docker.fail("container start", "Port 5432 is already allocated.\n");
    docker.answer("container ls", container("postgres", "exited", "Exited (128) 1 second ago") + others);
    clickOnceEnabled("Start postgres");
    ASSERT_TRUE(comesToShow("Exited (128) 1 second ago"));
    EXPECT_TRUE(screen->shows("Port 5432 is already allocated."));
    saveScreenshots(screen->window(), "containers");

    // A failed listing must neither leave old rows standing nor pass for an empty computer, and
    // Refresh stays usable for another try.
    docker.fail("container ls", "\n The engine is not running.\n");
    clickOnceEnabled("Refresh");
    ASSERT_TRUE(comesToShow("The engine is not running."));
    EXPECT_FALSE(screen->shows("postgres"));
    EXPECT_FALSE(screen->shows("No containers on this computer."));
    EXPECT_TRUE(screen->get("Refresh")->isEnabled());
}

TEST_F(ComputerToolsWindow, RefreshKeepsTheFocusThatTheKeysGaveIt)
{
    open();
    ASSERT_TRUE(comesToShow("No containers on this computer."));
    QWidget* refresh = screen->get("Refresh");
    // Qt moves the focus away from a widget that gets disabled, so a button switched off during
    // the listing would have to be given it back.
    refresh->setFocus();
    docker.answer("container ls", container("postgres", "running", "Up 3 hours"));
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(comesToShow("Up 3 hours"));
    EXPECT_EQ(screen->window()->focusWidget(), refresh);
}

TEST_F(ComputerToolsWindow, KeepsWhatWasTypedWhenANameIsTakenAndDeletesTheSelectedKey)
{
    PrivateBus bus;
    bus.startKeyring();
    await(cloud::APIKeys::add("work", "sk-first"));
    // A label the keyring doesn't hold: the page shows "None", and by the check after the refused
    // save the setting is empty.
    settings().selectedAPIKeyLabel.setValue("deleted elsewhere");
    open();
    screen->click("API Keys");
    ASSERT_TRUE(comesToShow("None"));
    EXPECT_FALSE(screen->get("Delete selected key")->isEnabled());

    // The spaces don't make this a new name: it still clashes with "work", while the field keeps
    // the text exactly as typed.
    screen->type("Name", " work ");
    EXPECT_FALSE(screen->get("Save to the keyring")->isEnabled());
    screen->type("API key", "sk-second");
    clickOnceEnabled("Save to the keyring");
    ASSERT_TRUE(comesToShow("A key with this name already exists."));
    EXPECT_TRUE(screen->shows(" work "));
    EXPECT_EQ(settings().selectedAPIKeyLabel(), "");

    screen->click("Selected key");
    Screen::choose("work");
    EXPECT_FALSE(screen->shows("A key with this name already exists."));
    clickOnceEnabled("Delete selected key");
    ASSERT_TRUE(comesToShow("Deleted from the keyring."));
    EXPECT_EQ(settings().selectedAPIKeyLabel(), "");
    EXPECT_TRUE(await(cloud::APIKeys::labels()).isEmpty());
}

TEST_F(ComputerToolsWindow, TheSelectionFollowsTheKeyringAfterTheWindowHasClosed)
{
    PrivateBus bus;
    bus.startKeyring();
    {
        // The store is destroyed as soon as save() returns, so the selection must be set without
        // it. The temporary store further down does the same for removal.
        APIKeysStore store;
        store.label = "work";
        store.value = "sk-first";
        store.save();
    }
    ASSERT_TRUE(waitUntil([] { return settings().selectedAPIKeyLabel() == "work"; }));
    APIKeysStore().removeSelected();
    EXPECT_TRUE(waitUntil([] { return settings().selectedAPIKeyLabel().isEmpty(); }));
}

TEST_F(ComputerToolsWindow, TheSelectionChangesOnceTheLabelsAreReadAgain)
{
    PrivateBus bus;
    bus.startKeyring();
    APIKeysStore store;
    QProperty<QString> selection([] { return settings().selectedAPIKeyLabel(); });
    QList<std::pair<QString, QStringList>> seen;
    // The handler has to be kept in a variable, since destroying it ends the subscription. It
    // records the labels at the very moment the selection changes, so a selection that ran ahead
    // of them would show up as a mismatched pair.
    const auto handler = selection.onValueChanged([&] { seen.append({selection.value(), store.labels()}); });
    store.label = "work";
    store.value = "sk-first";
    store.save();
    ASSERT_TRUE(waitUntil([&] { return store.message() == "Saved to the keyring."; }));
    EXPECT_TRUE(store.label.value().isEmpty() && store.value.value().isEmpty());
    store.removeSelected();
    ASSERT_TRUE(waitUntil([&] { return store.message() == "Deleted from the keyring."; }));
    EXPECT_THAT(
        seen,
        testing::ElementsAre(std::pair(QString("work"), QStringList{"work"}), std::pair(QString(), QStringList())));
}

TEST_F(ComputerToolsWindow, AnAbsentKeyringLeavesTheSelectionAlone)
{
    // No keyring is started on this bus. Failing to read the labels isn't proof that the key is
    // gone, so "work" stays selected although the menu can offer only "None".
    const PrivateBus bus;
    settings().selectedAPIKeyLabel.setValue("work");
    open();
    screen->click("API Keys");
    ASSERT_TRUE(comesToShow(failureOf(cloud::APIKeys::labels())));
    EXPECT_EQ(settings().selectedAPIKeyLabel(), "work");
    screen->click("Selected key");
    EXPECT_EQ(Screen::menuTitles(), QStringList{"None"});
}

} // namespace
} // namespace lumvane::test
