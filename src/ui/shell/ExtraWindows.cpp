#include "ui/shell/ExtraWindows.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/setup/ComputerToolsView.h"
#include "ui/setup/SettingsView.h"

#include <QApplication>

namespace lumvane {
namespace {

struct Scene {
    QString title;
    QSize size; // when it opens; its content's own size while empty
    Child (*content)(AppModel&, ExtraWindows&);
};

Child settingsContent(AppModel& model, ExtraWindows& windows)
{
    return make<SettingsView>(model, [&windows] { windows.open(WindowID::computerTools); });
}

Child computerToolsContent(AppModel&, ExtraWindows&)
{
    return make<ComputerToolsView>();
}

const std::map<WindowID, Scene> table{
    {WindowID::settings, {"Settings", {}, settingsContent}},
    {WindowID::computerTools, {"Docker and API Keys", {660, 460}, computerToolsContent}},
};

} // namespace

ExtraWindows::ExtraWindows(AppModel& model)
    : m_model(model)
{
}

ExtraWindows::~ExtraWindows()
{
    for (const auto& [id, window] : m_open)
        delete window;
}

void ExtraWindows::open(WindowID id)
{
    QPointer<QWidget>& window = m_open[id];
    if (!window || !window->isVisible()) {
        const Scene& scene = table.at(id);
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(scene.title);
        setContent(window, scene.content(m_model, *this));
        Shortcuts::action(Command::quit, "Quit Lumvane", window, QApplication::quit);
        window->resize(scene.size.isEmpty() ? window->sizeHint() : scene.size);
    }
    bringForward(window);
}

void bringForward(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace lumvane
