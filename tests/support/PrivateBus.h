#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace lumvane::test {

// A session bus of the test's own, on which nothing starts by itself. While it lives, DBUS_SESSION_BUS_ADDRESS names
// it. Qt connects to the session bus once per process: make the bus first, or connect to address() by name.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    QString address() const { return "unix:path=" + m_folder.filePath("bus"); }

    // Runs gnome-keyring as the bus's Secret Service, unlocked, with its files in the throw-away home.
    void startKeyring();
    void stopKeyring();
    // While held, the keyring answers no call, as when it waits to be unlocked.
    void holdKeyring();
    void releaseKeyring();

private:
    QTemporaryDir m_folder;
    QByteArray m_earlierAddress;
    QProcess m_daemon;
    QProcess m_keyring;
};

} // namespace lumvane::test
