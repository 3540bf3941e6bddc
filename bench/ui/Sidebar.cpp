/*
 * Times how long a sidebar with 200 agents and 5,000 past sessions takes to show that one agent
 * has changed. The projects' folders are made first, then the sessions are imported and the agents
 * put into the runtime store, and only then is the sidebar built. Each timed run changes the first
 * agent, replaces the store's whole list and lets the window settle.
 */
#include "ui/sidebar/Sidebar.h"
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "app/tools/ToolsStore.h"
#include "base/Paths.h"
#include "support/Bench.h"
#include "support/ui/Screen.h"

using namespace lumvane;

namespace {

constexpr int projectCount = 40;

// Numbers wrap at the count of projects, so session 41 and agent 41 both belong to project-1.
// Sessions and agents use this one function, which puts them in the same folders.
QString folder(int number)
{
    return Paths::join(Paths::home(), QString("code/project-%1").arg(number % projectCount));
}

// 5,000 sessions give each of the 40 projects 125, each session dated about a minute earlier than
// the one before it.
QList<FoundProject> projectsWith(int sessions)
{
    QList<FoundProject> projects(projectCount);
    for (int number = 0; number < sessions; ++number) {
        FoundProject& project = projects[number % projectCount];
        project.path = folder(number);
        project.sessions.append({QString("past-%1").arg(number),
                                 "claude",
                                 QString("Tidy module %1").arg(number),
                                 project.path,
                                 Dates::now().addSecs(-60 * number),
                                 {}});
    }
    return projects;
}

QList<RuntimeTerminal> agents(int count)
{
    QList<RuntimeTerminal> all;
    for (int number = 0; number < count; ++number) {
        all.append({.address = QString("t%1").arg(number),
                    .name = QString("agent %1").arg(number),
                    .state = RuntimeTerminal::State::live,
                    .status = AgentStatus{AgentStatus::State::working},
                    .argv = QStringList{"claude"},
                    .cwd = folder(number),
                    .createdMs = Dates::seconds(Dates::now()) * 1000 - number});
    }
    return all;
}

} // namespace

LUMVANE_BENCH(crowdedSidebar)
{
    // The folders must be there as repositories before the import and the refresh below, which
    // deal with these paths.
    for (int number = 0; number < projectCount; ++number)
        test::makeRepository(QString("code/project-%1").arg(number));
    AppModel model;
    model.tools().importProjects(projectsWith(5000));
    QList<RuntimeTerminal> live = agents(200);
    model.runtime().replace(live);
    const test::Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 900});
    // Awaited before the timing, so that the refresh's own work doesn't fall into a run.
    test::await(model.tools().refresh());

    const double change = bench::milliseconds(
        [&] {
            using enum AgentStatus::State;
            // Switches between working and idle, beginning with idle, so that every run hands over
            // a list that differs from the last. The status can be read without a check because
            // `agents` sets it for each agent.
            live[0].status = AgentStatus{live[0].status->state == idle ? working : idle};
            model.runtime().replace(live);
            test::settle();
        },
        21);
    bench::report("Sidebar of 200 agents and 5,000 past sessions: an agent changes", change, "ms", bench::atMost(16));
}
