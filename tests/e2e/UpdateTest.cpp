/*
 * Publishes releases on a local site and follows an update from the check to the installed copy,
 * or to the download page when the copy can't replace itself. The site exists before the window,
 * whose updater takes its options from it.
 */
#include "app/roles/Attention.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "e2e/RealWindow.h"
#include "support/ReleaseSite.h"
#include "support/StandInBrowser.h"

namespace lumvane::test {
namespace {

TEST(Update, TheMenuChecksAndQuittingInstalls)
{
    const ReleaseSite site;
    // With automatic updates off, the check from the menu is what finds a release.
    settings().updateAutomatically.setValue(false);
    RealWindow window({.updater = site.options()});
    const auto check = [&] {
        window.openMenu("Lumvane");
        window.choose("Check for Updates…");
    };

    site.publish("1.2.9");
    check();
    ASSERT_TRUE(window.comesToShow("1.2.9 is the newest version."));
    window.click("OK");

    // 1.2.10 must count as newer than 1.2.9, though as text it would sort before it.
    site.publish("1.2.10");
    check();
    ASSERT_TRUE(window.comesToShow("Lumvane 1.2.10 is ready"));
    window.saveScreenshots("update-ready");
    window.click("Later");
    EXPECT_EQ(site.installedVersion(), "1.2.9");

    window.restart();
    EXPECT_EQ(window.model().updater().currentVersion(), "1.2.10");
}

TEST(Update, ACopyThatCannotReplaceItselfOffersTheDownload)
{
    const ReleaseSite site;
    site.publish("1.2.10");
    // A file that isn't part of the application lies in its folder, so the update is offered as a
    // download and not installed over it.
    Files::write(site.installed() + "/notes.txt", "mine");
    StandInBrowser browser;
    RealWindow window({.updater = site.options()});
    settings().siteURL.setValue("http://127.0.0.1:1");

    ASSERT_TRUE(waitUntil([&] { return window.model().updater().state().text == "1.2.10"; }));
    window.model().attention().checkForUpdates();
    ASSERT_TRUE(window.comesToShow("Lumvane 1.2.10 is available"));
    window.saveScreenshots("update-available");
    window.click("Download");
    EXPECT_EQ(browser.take(), Updater::downloadPage());
}

} // namespace
} // namespace lumvane::test
