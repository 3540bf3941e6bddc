#pragma once

class QMainWindow;

namespace lumvane {

class AppModel;
class ExtraWindows;

// The menu bar of the main window, and with it the window's keys.
namespace MainMenus {

void install(QMainWindow* window, AppModel& model, ExtraWindows& windows);

} // namespace MainMenus
} // namespace lumvane
