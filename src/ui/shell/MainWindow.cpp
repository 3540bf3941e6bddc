/*
 * Keeps the window's content alive only while the window is open, and tells the navigation whether
 * the user can be looking at it. Show and Close events set m_open, from which the Switcher makes
 * or drops the RootView. Showing, hiding, minimising and a change of the application's state each
 * lead to reportActivity, which works the answer out afresh. The geometry is restored on
 * construction and saved on destruction.
 */
#include "ui/shell/MainWindow.h"

#include "app/AppModel.h"
#include "app/pages/BrowserStore.h"
#include "app/roles/Navigation.h"
#include "app/sessions/SideChatStore.h"
#include "base/Settings.h"
#include "ui/kit/Switcher.h"
#include "ui/kit/TabOrder.h"
#include "ui/kit/Widgets.h"
#include "ui/shell/MainMenus.h"
#include "ui/shell/RootView.h"

#include <QApplication>

namespace lumvane {
namespace {

constexpr QSize smallest(900, 560);
// The sidebar, a session, the browser and the side chat, each at its narrowest.
constexpr int narrowestWithBothColumns = 1120;

} // namespace

MainWindow::MainWindow(AppModel& model)
    : m_model(model)
    , m_extraWindows(model, this)
{
    setWindowTitle("Lumvane");
    watch(this, [this] {
        const bool both = m_model.browser().shown && m_model.side().shown;
        setMinimumSize(both ? narrowestWithBothColumns : smallest.width(), smallest.height());
    });
    resize(1280, 800);
    // Comes after resize, so that 1280 by 800 remains when nothing usable was saved.
    restoreGeometry(QByteArray::fromBase64(settings().windowGeometry().toLatin1()));
    setContextMenuPolicy(Qt::NoContextMenu);
    TabOrder::startAtFirst(this);
    MainMenus::install(this, model, m_extraWindows);
    setCentralWidget(make<Switcher>([this] { return m_open.value(); },
                                    [&model](bool open) { return open ? Child(make<RootView>(model)) : Child(); }));
    connect(qApp, &QApplication::applicationStateChanged, this, &MainWindow::reportActivity);
}

MainWindow::~MainWindow()
{
    settings().windowGeometry.setValue(QString::fromLatin1(saveGeometry().toBase64()));
    // Hiding it changes the application's state, which nobody is left to hear.
    disconnect(qApp, nullptr, this, nullptr);
    // The content goes while the members it may refer to still exist; the base class would delete
    // it only after them.
    delete takeCentralWidget();
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Show)
        Widgets::showFocusFromNow(this);
    // A Hide event isn't enough to end the content, so it survives when the window is merely
    // minimised.
    if (event->type() == QEvent::Show || event->type() == QEvent::Close)
        m_open = event->type() == QEvent::Show;
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange)
        reportActivity();
    return handled;
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return TabOrder::move(this, next);
}

// With only the settings window in sight, the user isn't looking at any session.
void MainWindow::reportActivity()
{
    m_model.navigation().setActive(QApplication::applicationState() == Qt::ApplicationActive && isVisible()
                                   && !isMinimized());
}

} // namespace lumvane
