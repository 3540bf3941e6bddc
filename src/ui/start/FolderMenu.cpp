#include "ui/start/FolderMenu.h"

#include "app/ToolsStore.h"
#include "base/Settings.h"
#include "ui/kit/FileChooser.h"

#include <QTextDocument>

namespace lumvane {

FolderMenu::FolderMenu(const ToolsStore& tools, Action browsed)
    : Button([] { return Paths::lastComponent(settings().newAgentFolder()); })
    , m_browsed(std::move(browsed))
{
    menu([this, &tools](Menu& menu) {
        menu.setToolTipsVisible(true);
        for (const QString& folder : tools.projects()) {
            menu.check(Paths::lastComponent(folder), folder == settings().newAgentFolder(),
                       [=] { settings().newAgentFolder.setValue(folder); });
            // The kit's tips belong to widgets, and Qt's own would read a path as markup.
            menu.actions().last()->setToolTip(Qt::convertFromPlainText(Paths::abbreviatingHome(folder)));
        }
        menu.separator().item("Other Folder…", [this] { browse(); });
    });
    named("Project folder");
}

void FolderMenu::browse()
{
    FileChooser::folder(this, {.title = "Choose a folder", .startIn = settings().newAgentFolder()},
                        [this](const QString& folder) {
                            settings().newAgentFolder.setValue(folder);
                            if (m_browsed)
                                m_browsed();
                        });
}

QString FolderMenu::shortPath()
{
    return Paths::abbreviatingHome(settings().newAgentFolder());
}

} // namespace lumvane
