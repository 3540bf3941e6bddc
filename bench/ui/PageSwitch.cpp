#include "base/Settings.h"
#include "support/Bench.h"
#include "support/PrivateRuntime.h"
#include "support/Wait.h"
#include "support/app/SampleWorld.h"
#include "ui/shell/LumvaneApp.h"

#include <QElapsedTimer>

using namespace lumvane;

namespace {

// The longest time for which the event loop doesn't turn, in the half second after `change`.
double longestStall(const std::function<void()>& change)
{
    double longest = 0;
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.callOnTimeout([&] {
        longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    turns.start(1ms);
    sinceTurn.start();
    change();
    test::await(delay(500ms));
    return longest;
}

} // namespace

LUMVANE_BENCH(pageSwitch)
{
    const test::PrivateRuntime runtime;
    settings().onboardingCompletedAt.setValue(Dates::now());
    LumvaneApp app({.loginEnvironment = processEnvironment});
    AppModel& model = app.model();
    if (!test::waitUntil([&] { return model.runtime().phase() == RuntimeStore::Phase::ready; }))
        throw Failure("The runtime didn't come up.");
    const test::SampleWorld world(model);
    while (model.runtime().agents().size() < 50)
        test::await(model.runtime().start({.argv = {"claude"}, .cwd = world.storefront}));
    test::await(delay(3s));

    using Mode = AppModel::Mode;
    const std::pair<QString, std::variant<Mode, Selection>> pages[] = {
        {"terminal", Selection::terminal(world.needsApproval)},
        {"conversation", Selection::claudeSession(world.outsideWorking)},
        {"project", Selection::project(world.storefront)},
        {"map", Mode::map},
        {"grid", Mode::grid},
        {"org chart", Mode::org},
        {"relays", Mode::relays},
        {"worktrees", Mode::worktrees},
        {"skills", Mode::skills},
        {"tools", Mode::tools},
        {"usage", Mode::usage},
        {"new session", Mode::newSession},
    };
    std::pair<double, QString> worst;
    for (const auto& [name, page] : pages) {
        const double stall = longestStall([&] {
            if (const auto* mode = std::get_if<Mode>(&page))
                model.setMode(*mode);
            else
                model.show(std::get<Selection>(page));
        });
        worst = std::max(worst, {stall, name});
    }
    bench::report("Longest stall on first opening a page with 50 agents (" + worst.second + ")", worst.first, "ms",
                  bench::atMost(50));
    model.stop();
}
