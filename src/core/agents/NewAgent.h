#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumvane {

// A request to start an agent, a command or a shell in a new terminal.
struct NewAgent {
    QStringList argv = {}; // empty for the user's shell
    std::optional<QString> task = {}; // the first prompt
    std::optional<QString> name = {}; // the terminal is named after the tool when this is empty
    bool worktree = false; // run in a fresh git worktree of `cwd`
    std::optional<QString> cwd = {};
    std::optional<QString> machine = {}; // absent for this machine
    bool typeTask = false; // type the task into the terminal, even when the tool takes it as an argument
    std::optional<QString> taskLabel = {}; // shown in place of a long task
    QMap<QString, QString> secrets = {}; // saved keys, by environment variable
    std::optional<QString> effort = {};

    bool operator==(const NewAgent&) const = default;
};

} // namespace lumvane
