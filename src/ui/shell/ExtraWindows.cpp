#include "ui/shell/ExtraWindows.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/TabOrder.h"
#include "ui/setup/ComputerToolsView.h"
#include "ui/setup/SettingsView.h"
#include "ui/shell/Parts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace lumvane {
namespace {

// Tab goes in reading order, and the focus shows from the start, as in the main window.
class ExtraWindow : public QWidget {
protected:
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Show)
            Widgets::showFocusFromNow(this);
        return handled;
    }

    bool focusNextPrevChild(bool next) override { return TabOrder::move(this, next); }
};

struct Scene {
    QString title;
    QSize size; // when it opens; its content's own size while empty
    Child (*content)(AppModel&, ExtraWindows&);
};

Child settingsContent(AppModel& model, ExtraWindows& windows)
{
    return make<SettingsView>(Parts::settingsView(model), [&windows] { windows.open(WindowID::computerTools); });
}

Child computerToolsContent(AppModel&, ExtraWindows&)
{
    return make<ComputerToolsView>();
}

const std::map<WindowID, Scene> table{
    {WindowID::settings, {"Settings", {}, settingsContent}},
    {WindowID::computerTools, {"Docker and API Keys", {660, 460}, computerToolsContent}},
};

// Centred on the main window, and wholly on the screen that holds most of it.
void placeOver(QWidget* window, const QWidget* main, QSize wanted)
{
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(), wanted);
    // The frame that the window manager adds is unknown until the window is shown.
    const QSize frame = main->frameGeometry().size() - main->size();
    const QSize size = wanted.boundedTo(room.size() - frame);
    window->resize(size);
    QRect placed(QPoint(), size + frame);
    placed.moveCenter(main->frameGeometry().center());
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    window->move(placed.topLeft());
}

void closeByKeys(QWidget* window)
{
    auto* close = new QAction(window);
    close->setShortcuts(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    // A key that nothing inside took, so that Escape first closes a sheet or a menu of the window.
    Widgets::onEvent(window, [window](QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        window->close();
        return true;
    });
}

} // namespace

ExtraWindows::ExtraWindows(AppModel& model, QWidget* mainWindow)
    : m_model(model)
    , m_mainWindow(mainWindow)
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
        window = new ExtraWindow;
        TabOrder::startAtFirst(window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // As a Linux desktop names a program's other windows in its taskbar and switcher.
        window->setWindowTitle(scene.title + " — Lumvane");
        setContent(window, scene.content(m_model, *this));
        Shortcuts::action(Command::quit, "Quit Lumvane", window, QApplication::quit);
        closeByKeys(window);
        placeOver(window, m_mainWindow, scene.size.isEmpty() ? window->sizeHint() : scene.size);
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
