#pragma once

#include <QString>

namespace lumvane {
struct SessionNeeds;
class Menu;
} // namespace lumvane

// The context menu of a project. Sessions without a folder have none.
namespace lumvane::ProjectMenu {

void fill(Menu& menu, const SessionNeeds& needs, const QString& path);

} // namespace lumvane::ProjectMenu
