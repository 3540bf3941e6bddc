#include "app/roles/Navigation.h"
#include "base/Files.h"
#include "e2e/RealWindow.h"
#include "support/PrivateBus.h"

#include <QAbstractButton>
#include <QApplication>

namespace lumvane::test {
namespace {

TEST(APIKeysWindow, ASavedKeyIsStillSelectedAfterARestartAndReachesANewAgent)
{
    PrivateBus bus;
    bus.startKeyring();
    scriptProgram("claude", R"sh([ -t 0 ] || exit 0; printf %s "$ANTHROPIC_API_KEY" > "$HOME/got"; exec cat)sh");
    RealWindow window;
    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Docker and API keys"));
    window.click("Open");
    window.click("API Keys");
    window.click("Name");
    window.type(" ANTHROPIC_API_KEY ");
    window.click("API key");
    window.type("sk-secret");
    ASSERT_TRUE(waitUntil([&] { return window.get("Save to the keyring")->isEnabled(); }));
    window.click("Save to the keyring");
    ASSERT_TRUE(window.comesToShow("Saved to the keyring."));
    window.saveScreenshots("api-keys");

    window.restart();
    window.model().navigation().showNewAgent = true;
    ASSERT_TRUE(window.comesToShow("ANTHROPIC_API_KEY"));
    window.click("Start");
    EXPECT_TRUE(waitUntil([] { return Files::read(inHome("got")) == "sk-secret"; }));

    window.openMenu("Computer");
    window.choose("Docker and API Keys…");
    window.click("API Keys");
    // The buttons stay on while the keys are read: the key comes when they have been.
    EXPECT_TRUE(window.comesToShow("ANTHROPIC_API_KEY"));
    window.click("Check keyring access");
    EXPECT_TRUE(window.comesToShow("Read the selected key from the keyring."));
}

// Where the focus is, by the name of the control.
QString focusName()
{
    const QWidget* widget = QApplication::focusWidget();
    if (!widget)
        return "none";
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return widget->accessibleName().isEmpty() && button ? button->text() : widget->accessibleName();
}

// Each button keeps the keys' place: Check keeps the focus while the keyring is read, and Save and Delete, which turn
// themselves off, hand it back to the control before them.
TEST(APIKeysWindow, TheKeysKeepTheirPlaceThroughSaveCheckAndDelete)
{
    PrivateBus bus;
    bus.startKeyring();
    RealWindow window;
    window.openMenu("Computer");
    window.choose("Docker and API Keys…");
    window.click("API Keys");
    window.click("Name");
    window.type("ANTHROPIC_API_KEY");
    window.press("Tab");
    window.type("sk-secret");
    window.press("Tab");
    ASSERT_EQ(focusName(), "Save to the keyring");
    window.press("space");
    ASSERT_TRUE(window.comesToShow("Saved to the keyring."));
    EXPECT_EQ(focusName(), "API key");

    window.press("shift+Tab shift+Tab shift+Tab");
    ASSERT_EQ(focusName(), "Check keyring access");
    window.press("space");
    ASSERT_TRUE(window.comesToShow("Read the selected key from the keyring."));
    EXPECT_EQ(focusName(), "Check keyring access");
    window.press("Tab space");
    ASSERT_TRUE(window.comesToShow("Deleted from the keyring."));
    EXPECT_TRUE(waitUntil([] { return focusName() == "Selected key"; })) << focusName().toStdString();
}

} // namespace
} // namespace lumvane::test
