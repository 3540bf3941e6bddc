/*
 * Checks which page the model's state leads to. Each case sets a mode or a selection through the
 * navigation and asks for the current route at once, with no window or page made. The first test
 * has no runtime to use, while the second has a filled world and takes objects away from it.
 */
#include "ui/shell/Route.h"

#include "app/roles/Navigation.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"

namespace lumvane::test {
namespace {

using Mode = Navigation::Mode;

TEST(Route, OnlyThePagesThatNeedTheRuntimeWaitForIt)
{
    AppModel model(PrivateRuntime::quickOptions());
    await(model.runtime().start());
    ASSERT_EQ(model.runtime().phase(), RuntimeStore::Phase::missing);

    // The first five modes share the setup page while the runtime is missing; the other seven show
    // their own page regardless.
    const std::pair<Mode, PageID> cases[]{
        {Mode::map, PageID::runtimeSetup},
        {Mode::focus, PageID::runtimeSetup},
        {Mode::newSession, PageID::runtimeSetup},
        {Mode::runSession, PageID::runtimeSetup},
        {Mode::grid, PageID::runtimeSetup},
        {Mode::usage, PageID::usage},
        {Mode::tools, PageID::tools},
        {Mode::relays, PageID::relays},
        {Mode::skills, PageID::skills},
        {Mode::worktrees, PageID::worktrees},
        {Mode::org, PageID::org},
        {Mode::chat, PageID::chat},
    };
    for (const auto& [mode, page] : cases) {
        model.navigation().setMode(mode);
        EXPECT_EQ(Route::current(model).page, page) << int(mode);
    }
}

TEST(Route, ASelectionShowsItsPageWhileItsObjectExists)
{
    AppFixture app;
    const SampleWorld world(app.model);
    const Uuid unknown = *Uuid::parse("11111111-2222-4333-8444-555555555555");

    // A selection whose object is gone falls back to the default route, with one exception: the
    // page of a session opens even for an unknown id, which the route carries in lower case.
    const std::pair<Selection, Route> cases[]{
        {Selection::terminal(world.working), {PageID::terminal}},
        {Selection::claudeSession(world.outsideWorking), {PageID::claudeSession, world.outsideWorking}},
        {Selection::project(world.billing), {PageID::project, world.billing}},
        {Selection::session(unknown), {PageID::session, unknown.lower()}},
        {Selection::agent(unknown), {}},
        {Selection::computer(unknown), {}},
        {Selection::claudeSession("gone"), {}},
        {Selection::project("/gone"), {}},
        {Selection::terminal(world.ended), {PageID::terminal}},
    };
    for (const auto& [selection, route] : cases) {
        app.model.navigation().show(selection);
        EXPECT_EQ(Route::current(app.model), route) << selection.key;
    }

    // The terminal shown last has ended, yet this mode still leads to its page. Once the terminal
    // is removed the route falls back to home, but the selection itself is kept.
    app.model.navigation().setMode(Mode::runSession);
    EXPECT_EQ(Route::current(app.model).page, PageID::terminal);
    await(app.model.runtime().remove(world.ended));
    EXPECT_EQ(Route::current(app.model).page, PageID::home);
    EXPECT_EQ(app.model.navigation().selection(), Selection::terminal(world.ended));

    // A computer that no list holds can still be the target, since the route hands back the one
    // that was set.
    cloud::Computer unlisted;
    unlisted.id = unknown;
    app.model.navigation().setRunOn(unlisted);
    EXPECT_EQ(Route::current(app.model).page, PageID::runSession);
    EXPECT_EQ(Route::current(app.model).runTarget(app.model), unlisted);
}

} // namespace
} // namespace lumvane::test
