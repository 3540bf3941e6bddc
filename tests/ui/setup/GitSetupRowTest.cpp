#include "ui/setup/GitSetupRow.h"

#include "base/Paths.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/WebAuth.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/Test.h"
#include "support/ui/Screen.h"

namespace lumvane::test {
namespace {

TEST(GitSetupRow, OffersTheSetUpAgainAfterACancelAndSaysWhatItDid)
{
    StandInBackend backend;
    backend.use();
    for (int run = 0; run < 2; ++run)
        backend.answer("meta", 200, R"({"ssh_keys": ["ssh-ed25519 AAAA"]})");
    StandInBrowser browser;
    cloud::SupabaseClient client;
    await(client.signInWithPassword(StandInBackend::email, StandInBackend::password));
    const GitSetup::GitHub github{
        .meta = backend.url().resolved(QUrl("/meta")), .ssh = scriptProgram("ssh", "exit 255"), .home = Paths::home()};
    Screen screen{make<GitSetupRow>(true, client, github)};
    const auto comesToShow = [&](const QString& text) { return waitUntil([&] { return screen.shows(text); }); };

    ASSERT_TRUE(comesToShow("Set Up Git"));
    // Every text of the row is kept, so that after the cancel it can be compared whole.
    const QStringList offer = screen.texts();
    screen.click("Set Up Git");
    ASSERT_TRUE(comesToShow("Waiting for GitHub in your browser…")) << screen.texts().join('|');
    browser.take();
    cloud::WebAuth::cancelAll();
    ASSERT_TRUE(comesToShow("Set Up Git"));
    EXPECT_EQ(screen.texts(), offer);

    // GitHub greets a recognised key on stderr and still exits with 1, so success and the name
    // "ada" have to come from the text, not the exit status.
    scriptProgram("ssh", R"(echo "Hi ada! You've successfully authenticated." >&2; exit 1)");
    screen.click("Set Up Git");
    cloud::WebAuth::handle(browser.follow());
    ASSERT_TRUE(comesToShow("Connected to GitHub as ada"));
    EXPECT_TRUE(screen.shows("Added ~/.ssh/id_ed25519.pub to GitHub. Set Git's name and email."));
}

} // namespace
} // namespace lumvane::test
