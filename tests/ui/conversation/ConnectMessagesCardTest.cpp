/*
 * Checks that the card's sentence follows the agents found in the home folder while the card stays
 * on screen: it first names one agent, and after a second agent's folder and a session file have
 * appeared and a poll has run, it names two.
 */
#include "ui/conversation/ConnectMessagesCard.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"

#include <unistd.h>

namespace lumvane::test {
namespace {

TEST(ConnectMessagesCard, NamesAnAgentThatWasInstalledWhileItShows)
{
    AppFixture app;
    const Screen screen{make<ConnectMessagesCard>(app.model.local(), app.model.actions())};
    // Reads the card's texts anew at each call, so that waitUntil notices a changed sentence; it
    // is empty while no text starts this way.
    const auto said = [&] {
        return Lists::first(screen.texts(), [](const QString& text) { return text.startsWith("Send messages"); })
            .value_or("");
    };
    EXPECT_EQ(said(),
              "Send messages to your Claude Code sessions, and let them message each other and you. Lumvane "
              "adds hooks to ~/.claude/settings.json, beside your own, and keeps a copy of each file as it "
              "was. No account needed; nothing leaves this computer.");

    Files::makeFolder(inHome(".codex"));
    // The session carries the test's own process id, which surely belongs to a running process.
    const QJsonObject session{{"pid", ::getpid()}, {"sessionId", "s1"}, {"cwd", "/src/app"}, {"entrypoint", "cli"}};
    writeInHome(".claude/sessions/s1.json", Json::compact(session));
    await(app.model.local().poll());
    ASSERT_EQ(app.model.local().sessions().size(), 1);
    EXPECT_TRUE(waitUntil([&] {
        return said().startsWith("Send messages to your Claude Code and Codex sessions")
            && said().contains("~/.claude/settings.json and ~/.codex/hooks.json")
            && said().contains("as it was. Codex lists its sessions here");
    })) << said();
}

} // namespace
} // namespace lumvane::test
