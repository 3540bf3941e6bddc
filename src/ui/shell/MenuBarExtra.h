#pragma once

#include "ui/kit/Menu.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace lumvane {

class KeepAwake;
class RemoteSessions;
class RuntimeStore;

// The icon in the tray: a sun while the computer is kept awake, else a moon. Its menu controls that, and whether
// this computer takes sessions.
class MenuBarExtra : public QObject {
public:
    struct Needs {
        RuntimeStore& runtime;
        RemoteSessions& remote;
        KeepAwake& keepAwake;
    };

    MenuBarExtra(const Needs& needs, const Action& openWindow);

    const QSystemTrayIcon& icon() const { return m_icon; }

private:
    Menu m_menu;
    // What the menu shows, built afresh at the last change.
    QPointer<Menu> m_built;
    QSystemTrayIcon m_icon;
};

} // namespace lumvane
