#include "ui/sidebar/ProjectMenu.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "platform/FileManager.h"
#include "ui/sidebar/PinButton.h"

namespace lumvane::ProjectMenu {

void fill(Menu& menu, AppModel& model, const QString& path)
{
    if (path.isEmpty())
        return;
    menu.item("Open Project", [&model, path] { model.showProject(path); });
    menu.item("New Session…", [&model, path] { model.newSession(path); });
    menu.item("Show in Files", [path] { FileManager::reveal(path); });
    PinButton::addTo(menu, Pins::project(path));
    menu.separator()
        .item("Archive Project", [&model, path] { model.tools().archiveProject(path); })
        .help("Takes it out of the sidebar. Unarchive it from the Projects menu.");
}

} // namespace lumvane::ProjectMenu
