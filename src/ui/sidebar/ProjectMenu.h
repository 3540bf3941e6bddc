#pragma once

#include <QString>

namespace lumvane {
class AppModel;
class Menu;
} // namespace lumvane

// The context menu of a project. Sessions without a folder have none.
namespace lumvane::ProjectMenu {

void fill(Menu& menu, AppModel& model, const QString& path);

} // namespace lumvane::ProjectMenu
