#pragma once

#include "base/Environment.h"
#include "core/link/TerminalLabels.h"
#include "platform/Processes.h"

#include <QJsonObject>

// The rules for keeping `lumvane up` going in a terminal, so that this computer takes sessions from the workspace.
namespace lumvane::BackgroundUp {

inline constexpr auto name = "lumvane-up";
inline constexpr auto label = TerminalLabels::role;

struct Check {
    bool linked = false; // to a workspace
    bool off = false; // by the user's choice
    std::optional<qint32> runnerPid = {}; // of a runner that lives
    bool service = false; // the tool's own systemd unit is installed
    bool running = false; // in a terminal of ours
    std::optional<QString> cli = {};

    bool operator==(const Check&) const = default;
};

// Reads the command-line tool's files under `home`, the product's folder. `alive` tells whether a process exists.
Check read(const QString& home, const Environment& environment, bool running = false,
           const std::function<bool(qint32)>& alive = Processes::isAlive);

std::optional<QString> findCLI(const Environment& environment);

// Why the runner is not to be started; nothing when it is.
std::optional<QString> skipReason(const Check& check);

// The params of "terminal.run" that start the runner in the folder `home`.
QJsonObject runParams(const QString& cli, const QString& home);

} // namespace lumvane::BackgroundUp
