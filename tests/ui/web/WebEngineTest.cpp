/*
 * Loads a page so that the web engine is running, then starts a program and checks that the
 * engine's settings are missing from its environment.
 */
#include "base/Subprocess.h"
#include "support/Test.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace lumvane::test {
namespace {

TEST(WebEngine, LeavesItsSettingsOutOfTheProgramsWeStart)
{
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded] { loaded = true; });
    page.setHtml("<p>Hello</p>");
    ASSERT_TRUE(waitUntil([&] { return loaded; }));

    // Without arguments, env prints the environment it was given.
    const QString seen = Subprocess::run("/usr/bin/env", {}).stdout;
    EXPECT_FALSE(seen.contains("force_s3tc_enable")) << seen;
    EXPECT_FALSE(seen.contains("--force-webrtc")) << seen;
}

} // namespace
} // namespace lumvane::test
