#pragma once

#include "app/AppModel.h"
#include "platform/SystemAppearance.h"
#include "ui/shell/ClickLog.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/MenuBarExtra.h"

namespace lumvane {

// The running application: the one model, with the main window and the tray icon around it. Making it shows the
// window and starts the model.
class LumvaneApp {
public:
    explicit LumvaneApp(RuntimeStore::Options runtimeOptions = {},
                        Updater::Options updaterOptions = Updater::Options::running());

    AppModel& model() { return m_model; }
    MainWindow& window() { return m_window; }

    // What a later launch was started with: a link, or nothing. A link that no sign-in waits for is dropped.
    void openLink(const QString& link);

private:
    AppModel m_model;
    SystemAppearance m_appearance;
    MainWindow m_window;
    MenuBarExtra m_menuBarExtra;
    std::optional<ClickLog> m_clickLog;
};

} // namespace lumvane
