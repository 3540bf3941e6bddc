#pragma once

#include "core/agents/NewAgent.h"

namespace lumvane {

// What a new session runs, as the preferences keep it: a coding tool, a template, the shell, or a typed command.
struct StartTool {
    static QList<StartTool> codingTools();
    static StartTool standard() { return {"claude"}; }
    static StartTool shell() { return {"shell"}; }
    static StartTool custom() { return {"custom"}; }
    static StartTool ofTemplate(const QString& name);

    bool isShell() const { return *this == shell(); }
    bool isCustom() const { return *this == custom(); }
    bool isTemplate() const;
    bool takesEffort() const;

    QString title() const;

    // Starts it in a folder of this computer, or at home on `machine` when that is not empty.
    NewAgent request(const QString& machine, const QString& folder, bool worktree) const;

    bool operator==(const StartTool&) const = default;

    QString id;
};

} // namespace lumvane
