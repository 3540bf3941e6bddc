/*
 * Fills a project's context menu, handing each choice to the role or store that carries it out.
 */
#include "ui/sidebar/ProjectMenu.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "platform/FileManager.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane::ProjectMenu {

void fill(Menu& menu, const SessionNeeds& needs, const QString& path)
{
    // The menu stays untouched without a path, since the items below all work on a folder.
    if (path.isEmpty())
        return;
    // The actions hold copies of `needs` and `path`, because they run after this function has
    // returned.
    menu.item("Open Project", [needs, path] { needs.navigation.showProject(path); });
    menu.item("New Session…", [needs, path] { needs.starter.newSession(path); });
    menu.item("Show in Files", [path] { FileManager::reveal(path); });
    PinButton::addTo(menu, Pins::project(path));
    menu.separator()
        .item("Archive Project", [needs, path] { needs.tools.archiveProject(path); })
        .help("Takes it out of the sidebar. Unarchive it from the Projects menu.");
}

} // namespace lumvane::ProjectMenu
