#include "app/roles/Navigation.h"
#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "support/Bench.h"
#include "support/PrivateRuntime.h"
#include "support/StandInBackend.h"
#include "support/Wait.h"
#include "support/app/SampleWorld.h"
#include "ui/shell/LumvaneApp.h"
#include "ui/shell/Route.h"

#include <QElapsedTimer>

using namespace lumvane;

namespace {

// The longest time for which the event loop doesn't turn, in the half second after `change`.
double longestStall(const std::function<void()>& change)
{
    double longest = 0;
    QElapsedTimer sinceTurn;
    QTimer turns;
    // A timer due every millisecond stands for the turns of the loop, and the longest gap between
    // two of them is the stall. Even an idle loop therefore gives about 1 ms.
    turns.callOnTimeout([&] {
        longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    turns.start(1ms);
    // Started before `change` runs, so the time that the change itself blocks is in the first gap:
    // a change that takes 30 ms gives at least 30.
    sinceTurn.start();
    change();
    test::await(delay(500ms));
    return longest;
}

// The name is the key of the results, so no two pages may share one. `id` is the page that the
// route must show once `open` has run.
struct Page {
    QString name;
    PageID id;
    std::function<void(AppModel&)> open;
};

} // namespace

// Every page but the runtime's setup, which shows only while there is no runtime, and so no agent. The cloud's pages
// show what a stand-in of the backend serves on loopback.
LUMVANE_BENCH(pageSwitch)
{
    const test::StandInBackend backend;
    backend.use();
    settings().siteURL.setValue(""); // as built: the map is drawn here rather than by the site
    const test::PrivateRuntime runtime;
    settings().onboardingCompletedAt.setValue(Dates::now());
    LumvaneApp app({.loginEnvironment = processEnvironment});
    AppModel& model = app.model();
    if (!test::waitUntil([&] { return model.runtime().phase() == RuntimeStore::Phase::ready; }))
        throw Failure("The runtime didn't come up.");
    const test::SampleWorld world(model);
    // The sample world's own agents count towards the 50; the loop starts what is lacking, one at
    // a time.
    while (model.runtime().agents().size() < 50)
        test::await(model.runtime().start({.argv = {"claude"}, .cwd = world.storefront}));
    const cloud::CloudStore& cloud = model.cloud();
    test::await(model.cloud().signIn(test::StandInBackend::email, test::StandInBackend::password));
    // Signing in doesn't mean that the lists have arrived. The pages below call `first()` on both,
    // which must not be done on an empty list.
    if (!test::waitUntil([&] { return !cloud.agents().isEmpty() && !cloud.computers().isEmpty(); }))
        throw Failure("The backend's agents and computers didn't come.");
    // Lets the work that follows the start and the sign-in finish, or it would be counted against
    // the first page.
    test::await(delay(3s));

    using Mode = Navigation::Mode;
    // Both helpers return functions that run long after the helpers have ended, so they capture
    // the mode or the selection by value.
    const auto to = [](Mode mode) { return [=](AppModel& model) { model.navigation().setMode(mode); }; };
    const auto show = [](const Selection& selection) {
        return [=](AppModel& model) { model.navigation().show(selection); };
    };
    const QList<Page> pages{
        {"terminal", PageID::terminal, show(Selection::terminal(world.needsApproval))},
        {"outside session", PageID::claudeSession, show(Selection::claudeSession(world.outsideWorking))},
        {"project", PageID::project, show(Selection::project(world.storefront))},
        {"home", PageID::home, [](AppModel& model) { model.navigation().showHome(); }},
        {"map", PageID::map, to(Mode::map)},
        {"grid", PageID::grid, to(Mode::grid)},
        {"org chart", PageID::org, to(Mode::org)},
        {"relays", PageID::relays, to(Mode::relays)},
        {"worktrees", PageID::worktrees, to(Mode::worktrees)},
        {"skills", PageID::skills, to(Mode::skills)},
        {"tools", PageID::tools, to(Mode::tools)},
        {"usage", PageID::usage, to(Mode::usage)},
        {"new session", PageID::newSession, to(Mode::newSession)},
        {"workspace chat", PageID::chat, to(Mode::chat)},
        {"cloud agent", PageID::agent, show(Selection::agent(cloud.agents().first().id))},
        {"computer", PageID::computer, show(Selection::computer(cloud.computers().first().id))},
        {"cloud session", PageID::session,
         show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000001")))},
        {"run on a computer", PageID::runSession,
         [&](AppModel& model) { model.navigation().setRunOn(cloud.computers().first()); }},
    };
    QMap<QString, double> first;
    QMap<QString, double> again;
    // The second round starts after the whole list has been shown once, so every page is left for
    // others before it is opened again. Opening the same page twice in a row would find it already
    // there.
    for (QMap<QString, double>* stalls : {&first, &again}) {
        for (const auto& [name, id, open] : pages) {
            (*stalls)[name] = longestStall([&] { open(model); });
            // A page that didn't open would give a short stall and pass the limit without having
            // been measured.
            if (Route::current(model).page != id)
                throw Failure("The " + name + " page didn't open.");
        }
    }
    // Goes by the list and not by the maps, whose keys are sorted by name, so that the two results
    // of a page are reported together in the order of opening.
    for (const auto& page : pages) {
        bench::report("Longest stall on first opening the " + page.name + " page with 50 agents", first[page.name],
                      "ms", bench::atMost(50));
        bench::report("… on opening it again", again[page.name], "ms", bench::atMost(50));
    }
    model.stop();
}
