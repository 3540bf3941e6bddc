#pragma once

#include "core/cloud/CloudAgent.h"
#include "core/cloud/Computer.h"
#include "core/history/ProjectSessions.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

namespace lumvane {

class AppModel;

enum class PageID {
    runtimeSetup,
    home,
    terminal,
    claudeSession,
    project,
    agent,
    computer,
    session,
    map,
    newSession,
    runSession,
    grid,
    org,
    chat,
    worktrees,
    relays,
    skills,
    tools,
    usage,
};

// The page that the model's state asks for. The window builds a page anew when its route changes.
struct Route {
    PageID page = PageID::home;
    // What the page is about. Empty for a terminal: that page stays and is given the next one.
    QString key = {};

    static Route current(const AppModel& model);

    // The object that the page shows, while there is one.
    std::optional<RuntimeTerminal> terminal(const AppModel& model) const;
    std::optional<ClaudeSession> claudeSession(const AppModel& model) const;
    std::optional<ProjectSessions> project(const AppModel& model) const;
    std::optional<cloud::CloudAgent> agent(const AppModel& model) const;
    std::optional<cloud::Computer> computer(const AppModel& model) const;
    std::optional<cloud::Computer> runTarget(const AppModel& model) const;

    bool operator==(const Route&) const = default;
};

} // namespace lumvane
