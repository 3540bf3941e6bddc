#pragma once

#include "base/Lines.h"
#include "ui/start/StartTool.h"

namespace lumvane {

// What the new-agent sheet holds at one moment, and the request that it makes.
struct NewAgentForm {
    StartTool tool = StartTool::standard();
    QString command = {}; // of the custom tool
    QString name = {};
    QString folder = {};
    bool worktree = false;
    QString machine = {}; // empty for this computer
    QString remoteFolder = {};
    QStringList keyLabels = {};
    QString keyLabel = {};

    // A command of only spaces and tabs is blank; any other character counts.
    bool isComplete() const { return !tool.isCustom() || !Lines::trimmed(command).isEmpty(); }

    // A saved key stays on this computer, and goes to no shell or template.
    bool takesKey() const;
    bool handsOverKey() const { return takesKey() && !keyLabel.isEmpty(); }
    std::optional<QString> keyVariable() const;

    // What becomes of the chosen key, or why nothing can; empty when none is chosen.
    QString keyNote() const;

    // Without the key, which only the Keychain has.
    NewAgent request() const;
};

} // namespace lumvane
