#pragma once

#include "base/Deferred.h"
#include "base/Environment.h"
#include "core/link/RuntimeEvent.h"
#include "core/link/TerminalStream.h"
#include "wire/FrameDecoder.h"

#include <deque>
#include <map>

class QProcess;

namespace lumvane {

// One link to the runtime: the child `lumvane-runtime connect`, spoken to over its standard input and output.
//
// Whoever awaits a reply resumes before the next frame is read, so replies, events and terminal output keep their
// order. Nothing times out: a request waits for its reply or for the end of the link. Releasing the connection ends
// the child, and the terminals live on. Main thread only; make it with std::make_shared.
class RuntimeConnection : public std::enable_shared_from_this<RuntimeConnection> {
public:
    RuntimeConnection(const QString& binary, const Environment& environment);
    ~RuntimeConnection();
    Q_DISABLE_COPY_MOVE(RuntimeConnection)

    std::function<void(const RuntimeEvent&)> onEvent;

    // Events were dropped, and these are the terminals now; nothing when the list can't be read.
    std::function<void(const std::optional<QList<RuntimeTerminal>>&)> onMissed;

    // Called once, after the streams were closed; never after disconnect().
    std::function<void(const QString& message)> onDisconnect;

    // Starts the child and gives the result of the hello. Once per connection. Cancelling `token` ends the wait.
    Task<QJsonObject> connect(CancelToken token = {});

    // Asks for events and gives the terminals that they start from.
    Task<QList<RuntimeTerminal>> subscribe();

    Task<QJsonValue> call(QString method, QJsonObject params = {});
    // For a request of megabytes: its parameters are made and written out on a worker, in their turn.
    Task<QJsonValue> callWritingOnWorker(QString method, std::function<QJsonObject()> params);

    Task<std::shared_ptr<TerminalStream>> attach(QString terminal, int cols, int rows, int history, bool observe,
                                                 TerminalStream::DataHandler onData,
                                                 TerminalStream::CloseHandler onClose);

    // Asks the child to end, and fails what waits and closes the streams at once; onDisconnect isn't called.
    void disconnect();

private:
    friend class TerminalStream;

    // A frame to send, once it is written out.
    using Outgoing = std::shared_ptr<std::optional<std::string>>;

    void send(const Frame& frame);
    void write(const std::string& bytes);
    void writeInTurn(qint64 id, const QString& method, std::function<QJsonObject()> params);
    static Task<> writeOnWorker(std::weak_ptr<RuntimeConnection> link, Outgoing slot, qint64 id, QString method,
                                std::function<QJsonObject()> params);
    void closeStream(quint32 channel);

    void received(QByteArray chunk);
    QByteArray afterHello(const QByteArray& chunk);
    void handle(const Frame& frame);
    void handle(const QJsonObject& message);
    void notify(const QString& method, const QJsonObject& params);

    void childEnded();
    void ended(const QString& message);
    void failWaiting(const QString& message);

    QProcess* m_process;
    FrameDecoder m_decoder;
    std::optional<QByteArray> m_helloLine = QByteArray(); // present until it is complete
    Deferred<QJsonObject> m_hello;
    qint64 m_nextID = 2; // the hello is 1
    std::map<qint64, Deferred<QJsonValue>> m_pending;
    std::map<quint32, std::shared_ptr<TerminalStream>> m_streams;
    std::deque<Outgoing> m_outgoing;
    std::optional<quint32> m_eventChannel;
    bool m_closed = false; // nothing more is sent or read
    bool m_ended = false; // the waiting and the streams were told
};

} // namespace lumvane
