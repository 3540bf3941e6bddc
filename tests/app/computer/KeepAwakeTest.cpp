#include "app/computer/KeepAwake.h"
#include "app/cloud/RemoteSessions.h"
#include "app/roles/UserActions.h"
#include "base/Files.h"
#include "core/resources/LidSwitch.h"
#include "support/PrivateBus.h"
#include "support/ScriptedLogind.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"

#include <unistd.h>

namespace lumvane::test {
namespace {

using Mode = KeepAwakePolicy::Mode;
using RemoteSetup = RemoteSessions::RemoteSetup;

struct Awake : testing::Test {
    bool holds(const QStringList& wanted) const
    {
        return waitUntil([&] { return logind.held() == wanted; });
    }

    PrivateBus bus;
    ScriptedLogind logind;
    QDateTime now = Dates::now();
    KeepAwake keepAwake{[this] { return now; }, [] { return PowerSource(); }};
};

TEST_F(Awake, TakesEachInhibitorOnceAndLetsGoWhenItsTimeIsUp)
{
    keepAwake.start();
    keepAwake.setPolicy({.mode = Mode::off, .until = now.addSecs(60), .keepDisplayOn = true});
    keepAwake.tick();
    ASSERT_TRUE(holds({"display", "sleep"}));

    now = now.addSecs(61);
    keepAwake.tick();
    ASSERT_TRUE(holds({}));
    EXPECT_EQ(logind.reasons.size(), 2);
    EXPECT_EQ(KeepAwakePolicy::load().until, std::nullopt);
}

TEST_F(Awake, HoldsTheLidUnlessItIsRefusedOrAnotherProcessHasIt)
{
    keepAwake.setPolicy({.mode = Mode::always});
    keepAwake.start();
    logind.refused = {"handle-lid-switch"};
    await(keepAwake.enableLid());
    EXPECT_TRUE(keepAwake.lidError());
    EXPECT_FALSE(keepAwake.policy().lidClosed);

    logind.refused.clear();
    Files::write(LidSwitch::marker(), QByteArray::number(::getppid()));
    await(keepAwake.enableLid());
    ASSERT_TRUE(waitUntil([&] { return keepAwake.decision().lid && keepAwake.lidHeldElsewhere(); }));
    EXPECT_TRUE(holds({"sleep"}));

    Files::write(LidSwitch::marker(), "4999999");
    keepAwake.tick();
    ASSERT_TRUE(waitUntil([] { return LidSwitch::holder().kind == LidSwitch::Holder::Kind::me; }));
    EXPECT_TRUE(holds({"handle-lid-switch", "sleep"}));

    keepAwake.stop();
    EXPECT_TRUE(holds({}));
    EXPECT_TRUE(waitUntil([] { return !Files::exists(LidSwitch::marker()); }));
}

TEST_F(Awake, ALidSwitchThatWasRefusedIsAskedForAgainOnlyWhenTheUserTurnsItOn)
{
    keepAwake.setPolicy({.mode = Mode::always, .lidClosed = true});
    logind.refused = {"handle-lid-switch"};
    keepAwake.start();
    ASSERT_TRUE(waitUntil([&] { return keepAwake.lidError().has_value(); }));
    const qsizetype asked = logind.reasons.size();

    logind.refused.clear();
    keepAwake.tick();
    EXPECT_FALSE(waitUntil([&] { return logind.reasons.size() > asked; }, 1s));
    EXPECT_TRUE(holds({"sleep"}));

    await(keepAwake.enableLid());
    EXPECT_TRUE(holds({"handle-lid-switch", "sleep"}));
    EXPECT_EQ(keepAwake.lidError(), std::nullopt);
}

// Other copies go by the marker, so a hold that it can't name is let go of, as the error says.
TEST_F(Awake, LetsGoOfTheLidWhenItCantMarkItAsHeld)
{
    Files::makeFolder(LidSwitch::marker() + "/in-the-way");
    keepAwake.setPolicy({.mode = Mode::always, .lidClosed = true});
    keepAwake.start();
    ASSERT_TRUE(waitUntil([&] { return keepAwake.lidError().has_value(); }));
    EXPECT_TRUE(holds({"sleep"}));
}

TEST_F(Awake, RemoteSetUpGoesByTheLinkNotByTheCommandsStatus)
{
    AppFixture app;
    RemoteSessions& remote = app.model.remote();
    const auto setUp = [&] {
        remote.setUpRemoteSessions();
        EXPECT_TRUE(waitUntil([&] { return !remote.remoteSetup().running(); }));
        return remote.remoteSetup();
    };
    EXPECT_EQ(setUp().message, "Install the lumvane command first: npm install -g lumvane");

    scriptProgram("lumvane", "exit 0");
    EXPECT_EQ(setUp().message, "This computer wasn't linked. Try again, and press Allow in the browser.");

    scriptProgram("lumvane", R"(case $1 in
        login) mkdir -p "$LUMVANE_HOME"; echo '{"machine":{"id":"m"}}' >"$LUMVANE_HOME/config.json"; exit 1 ;;
        set) printf 'No.' >&2; exit 1 ;;
        up) exec cat ;;
        esac)");
    app.model.keepAwake().setPolicy({.mode = Mode::off});
    EXPECT_EQ(setUp(), RemoteSetup());
    EXPECT_TRUE(remote.remoteReady());
    EXPECT_TRUE(app.model.runtime().takesSessions());

    remote.setTakeSessions(false);
    ASSERT_TRUE(waitUntil([&] { return app.model.actions().notice.value().has_value(); }));
    EXPECT_EQ(app.model.actions().notice.value(), "Couldn't turn taking sessions off: No.");
}

TEST_F(Awake, ARemoteSetUpThatEndsWithTheLidSwitchOffSaysSo)
{
    AppFixture app;
    RemoteSessions& remote = app.model.remote();
    KeepAwake& awake = app.model.keepAwake();
    scriptProgram("lumvane", R"(case $1 in
        login) mkdir -p "$LUMVANE_HOME"; echo '{"machine":{"id":"m"}}' >"$LUMVANE_HOME/config.json" ;;
        up) exec cat ;;
        esac)");
    awake.setPolicy({.mode = Mode::off});

    remote.setUpRemoteSessions();
    // The user turns it off again while the runner is being started.
    ASSERT_TRUE(waitUntil([&] { return awake.policy().lidClosed; }));
    ASSERT_TRUE(remote.remoteSetup().running());
    KeepAwakePolicy open = awake.policy();
    open.lidClosed = false;
    awake.setPolicy(open);

    ASSERT_TRUE(waitUntil([&] { return !remote.remoteSetup().running(); }));
    EXPECT_EQ(remote.remoteSetup(),
              (RemoteSetup{RemoteSetup::failed,
                           "Sessions run while the lid is open. To keep them going with it "
                           "closed, allow the password prompt."}));
    EXPECT_FALSE(remote.remoteReady());
}

} // namespace
} // namespace lumvane::test
