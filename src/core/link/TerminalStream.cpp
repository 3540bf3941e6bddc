/*
 * Carries one terminal's channel over a shared connection. Calls from the application become
 * frames, while the connection hands in output through received() and the end through ended(). The
 * connection is held weakly, so once it is gone frames are silently dropped.
 */
#include "core/link/TerminalStream.h"

#include "core/link/RuntimeConnection.h"

namespace lumvane {
namespace {

constexpr qint64 creditThreshold = 65'536;

} // namespace

TerminalStream::TerminalStream(std::weak_ptr<RuntimeConnection> connection, quint32 channel,
                               std::optional<RuntimeTerminal> terminal, DataHandler onData, CloseHandler onClose)
    : m_connection(std::move(connection))
    , m_channel(channel)
    , m_terminal(std::move(terminal))
    , m_onData(std::move(onData))
    , m_onClose(std::move(onClose))
{
}

void TerminalStream::write(QByteArrayView bytes)
{
    send({m_channel, Frame::Kind::data, std::string(bytes.begin(), bytes.end())});
}

void TerminalStream::resize(int cols, int rows)
{
    send(Frame::resize(m_channel, cols, rows));
}

void TerminalStream::focus(bool focused)
{
    send({m_channel, Frame::Kind::focus, std::string(1, focused ? '\1' : '\0')});
}

void TerminalStream::close()
{
    // The flag is set before the connection is told, so an ended() that follows finds it set and
    // calls no handler.
    if (std::exchange(m_closed, true))
        return;
    if (const auto connection = m_connection.lock())
        connection->closeStream(m_channel);
}

void TerminalStream::send(const Frame& frame)
{
    if (const auto connection = m_connection.lock())
        connection->send(frame);
}

void TerminalStream::received(const QByteArray& bytes)
{
    m_owed += bytes.size();
    // Credit goes out in batches: after two chunks of 40,000 bytes the second brings the debt to
    // 80,000, which is granted whole and starts again from 0.
    if (m_owed >= creditThreshold)
        send(Frame::credit(m_channel, std::exchange(m_owed, 0)));
    if (m_onData)
        m_onData(bytes);
}

void TerminalStream::ended(const std::optional<QJsonObject>& details)
{
    if (!std::exchange(m_closed, true) && m_onClose)
        m_onClose(details);
}

} // namespace lumvane
