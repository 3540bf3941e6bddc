#pragma once

#include "core/link/RuntimeTerminal.h"

#include <functional>
#include <memory>

namespace lumvane {

class RuntimeConnection;
struct Frame;

// One attached terminal: its output comes in, and input, size and focus go out. It stays attached until close(),
// whether or not anyone holds it, and does nothing once its connection is gone.
class TerminalStream {
public:
    using DataHandler = std::function<void(const QByteArray& bytes)>;

    // Called once, when the runtime closes the channel (perhaps saying why) or the link ends; never for close().
    using CloseHandler = std::function<void(const std::optional<QJsonObject>& details)>;

    TerminalStream(std::weak_ptr<RuntimeConnection> connection, quint32 channel,
                   std::optional<RuntimeTerminal> terminal, DataHandler onData, CloseHandler onClose);

    quint32 channel() const { return m_channel; }
    const std::optional<RuntimeTerminal>& terminal() const { return m_terminal; }

    void write(QByteArrayView bytes);
    void write(QStringView text) { write(text.toUtf8()); }
    void resize(int cols, int rows);
    void focus(bool focused);

    // No handler is called after this.
    void close();

private:
    friend class RuntimeConnection;

    void send(const Frame& frame);
    void received(const QByteArray& bytes);
    void ended(const std::optional<QJsonObject>& details);

    std::weak_ptr<RuntimeConnection> m_connection;
    quint32 m_channel;
    std::optional<RuntimeTerminal> m_terminal;
    DataHandler m_onData;
    CloseHandler m_onClose;
    qint64 m_owed = 0; // bytes received since the last credit
    bool m_closed = false;
};

} // namespace lumvane
