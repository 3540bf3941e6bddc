/*
 * Reads and writes the new agent's folder setting through a button, its menu and the desktop's
 * folder chooser. The button keeps no folder itself, so whatever else reads the setting sees the
 * same choice.
 */
#include "ui/start/FolderMenu.h"

#include "base/Names.h"
#include "base/Settings.h"
#include "ui/kit/FileChooser.h"

namespace lumvane {

FolderMenu::FolderMenu(std::function<QStringList()> projects, Action browsed)
    : Button([] { return Names::shown(Paths::lastComponent(settings().newAgentFolder())); })
    , m_browsed(std::move(browsed))
{
    menu([this, projects = std::move(projects)](Menu& menu) {
        // Titles show only the last component, so two projects in folders of the same name are
        // told apart by the path in the help.
        for (const QString& folder : projects()) {
            menu.item(Names::shown(Paths::lastComponent(folder)), [=] { settings().newAgentFolder.setValue(folder); })
                .help(Paths::abbreviatingHome(folder));
        }
        menu.separator().item("Other Folder…", [this] { browse(); });
    });
    named("Project folder");
}

void FolderMenu::browse()
{
    FileChooser::folder(this, {.title = "Choose a folder", .startIn = settings().newAgentFolder(), .closed = m_browsed},
                        [](const QString& folder) { settings().newAgentFolder.setValue(folder); });
}

QString FolderMenu::shortPath()
{
    return Paths::abbreviatingHome(settings().newAgentFolder());
}

} // namespace lumvane
