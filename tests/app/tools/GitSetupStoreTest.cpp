/*
 * Checks that the phase after a set-up follows from what ssh answers, even if the set-up itself
 * failed, and how the result is put into words.
 */
#include "app/tools/GitSetupStore.h"

#include "base/Paths.h"
#include "core/cloud/SupabaseClient.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using Phase = GitSetupStore::Phase;

TEST(GitSetupStore, AFailedSetUpEndsInWhatTheCheckFinds)
{
    cloud::SupabaseClient client;
    GitSetupStore git(client,
                      GitSetup::GitHub{.meta = QUrl("http://127.0.0.1:1"),
                                       .ssh = scriptProgram("ssh", "exit 255"),
                                       .home = Paths::home()});
    ASSERT_TRUE(waitUntil([&] { return git.phase() == Phase::needed; }));

    scriptProgram("ssh", R"(echo "Hi ada! You've successfully authenticated." >&2; exit 1)");
    // Nothing answers at the meta address, so the run leaves an error. The check still finds the
    // greeting, which counts although ssh exits with 1, so the phase is ready and the login is
    // known.
    git.run();
    ASSERT_TRUE(waitUntil([&] { return git.phase() == Phase::ready; }));
    EXPECT_EQ(git.login(), "ada");
    EXPECT_TRUE(git.error());
    EXPECT_FALSE(git.note());
}

TEST(GitSetupStore, SumsUpWhatWasDone)
{
    EXPECT_EQ(GitSetupStore::summary({"ada", true, {"name", "email"}, inHome(".ssh/id_ed25519")}),
              "Added ~/.ssh/id_ed25519.pub to GitHub. Set Git's name and email.");
    EXPECT_EQ(GitSetupStore::summary({"ada", false, {}, "/key"}), "GitHub already had this computer's key.");
}

} // namespace
} // namespace lumvane::test
