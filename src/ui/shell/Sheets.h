#pragma once

class QWidget;

namespace lumvane {

class AppModel;

// The main window's sheets and alerts. Each shows while a property of the model holds, and resets it as it closes.
namespace Sheets {

void attach(QWidget* root, AppModel& model);

} // namespace Sheets
} // namespace lumvane
