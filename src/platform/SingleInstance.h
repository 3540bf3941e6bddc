#pragma once

#include "base/Task.h"

#include <QLocalServer>

namespace lumvane {

// One running application for each folder, which only the user can enter. Later launches hand it a message.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();

    // True when this process is the one. Otherwise the other has taken the message; when it does neither that nor end
    // in time, this throws a Failure. Blocks.
    bool claimOrSend(const QString& message, Duration patience = 20s);

    std::function<void(const QString& message)> onMessage;

    // While the application quits, a new launch waits to take its place.
    void stopListening() { m_server.close(); }

private:
    QString socketPath() const;
    void listen();
    void receive(QLocalSocket* socket);
    bool send(const QString& message, Duration patience) const;

    int m_folder = -1;
    QLocalServer m_server;
};

} // namespace lumvane
