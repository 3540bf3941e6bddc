#pragma once

#include "core/update/Updater.h"

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace lumvane::test {

// A copy of the application at 1.2.9, and a site on loopback that serves what scripts/release makes with a new key.
// The copies' program is a script that writes its version to ~/started.
class ReleaseSite {
public:
    ReleaseSite();
    ~ReleaseSite();

    // `edit` changes the new bundle before it is packed.
    void publish(const QString& version, const std::function<void(const QString& bundle)>& edit = {}) const;

    // The served feed or archive.
    static QString file(const QString& name);

    static QString installed();
    static QString installedVersion();
    Updater::Options options() const;

    // Downloads then end halfway.
    std::atomic<bool> cutsDownloads = false;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    QString m_address;
    QString m_publicKey;
};

} // namespace lumvane::test
