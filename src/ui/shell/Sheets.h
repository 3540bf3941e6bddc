#pragma once

class QWidget;

namespace lumvane {

class AppModel;

enum class SheetID {
    newAgent,
    addAgents,
    palette,
    search,
    codexHooks,
    addMachine,
    reportProblem,
    changes,
    updateResult,
    notice,
    rename,
    signIn,
};

// The table of the main window's sheets and alerts. Each shows while a property of the model holds, and resets it as
// it closes. Menus and the palette offer only what the table holds.
namespace Sheets {

bool offers(SheetID sheet);
void attach(QWidget* root, AppModel& model);

} // namespace Sheets
} // namespace lumvane
