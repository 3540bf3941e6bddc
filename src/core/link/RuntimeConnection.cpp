/*
 * Talks JSON-RPC with the runtime through a child process: first a hello as one line of text, then
 * frames on numbered channels. A call leaves a Deferred in m_pending under its id. Incoming bytes
 * pass through received and the decoder to handle, which settles the reply, raises an event or
 * feeds the channel's stream. While a large request is being written out on a worker, m_outgoing
 * holds back what follows. The child's exit, a write error after the hello and disconnect() lead
 * to ended, which tells those who wait only once.
 */
#include "core/link/RuntimeConnection.h"

#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/link/LinkLog.h"
#include "core/link/RuntimeError.h"
#include "core/link/RuntimeJSON.h"

#include <QCoreApplication>
#include <QProcess>

namespace lumvane {
namespace {

constexpr quint32 requestChannel = 0;
constexpr auto closedMessage = "The Lumvane Runtime connection closed.";

QByteArray requestText(qint64 id, const QString& method, const QJsonObject& params)
{
    return Json::compact(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

std::string requestFrame(qint64 id, const QString& method, const QJsonObject& params)
{
    return Frame{requestChannel, Frame::Kind::data, requestText(id, method, params).toStdString()}.encoded();
}

// Only an object under "error" makes a failure; with null there, or nothing, the reply counts as a
// success.
std::optional<RuntimeError> errorIn(const QJsonObject& reply)
{
    const QJsonValue error = reply["error"];
    if (!error.isObject())
        return std::nullopt;
    return RuntimeError(error["message"].toString("The Lumvane Runtime refused that."),
                        Json::tryDecode<Word<RuntimeError::Kind>>(error["data"]["kind"]),
                        Json::string(error["data"]["hint"]));
}

// The runtime's error output is plain text, or an error object that becomes a sentence or two.
QString readable(const QString& output)
{
    // A message "no server" with the hint "start it" becomes "No server. Start it." Output without
    // such a message is given back as it is.
    const QJsonValue error = Json::parse(output.toUtf8()).value_or(QJsonValue())["error"];
    const QString message = error["message"].toString();
    const QString hint = error["hint"].toString();
    if (message.isEmpty())
        return output;
    return Strings::capitalizedFirst(message) + (hint.isEmpty() ? QString() : ". " + Strings::capitalizedFirst(hint))
        + ".";
}

} // namespace

RuntimeConnection::RuntimeConnection(const QString& binary, const Environment& environment)
    : m_process(new QProcess)
{
    CALLED_ON(main);
    Subprocess::prepare(*m_process, binary, {"connect"}, {.environment = environment});

    // These handlers hold a bare `this`. The destructor disconnects them first, since the process
    // can outlive the connection.
    QObject::connect(m_process, &QProcess::readyReadStandardOutput,
                     [this] { received(m_process->readAllStandardOutput()); });
    QObject::connect(m_process, &QProcess::finished, [this] { childEnded(); });
    QObject::connect(m_process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        // Until the hello is answered, a failure belongs to connect(), which throws it, and
        // onDisconnect isn't called. Of the error text only what follows the last ": " is kept, so
        // "execve: No such file" gives "No such file". A crash is left to `finished`.
        if (error == QProcess::FailedToStart || (error == QProcess::WriteError && m_helloLine))
            m_hello.reject(RuntimeError(
                "Couldn't start the Lumvane Runtime: " + m_process->errorString().section(": ", -1) + "."));
        else if (error == QProcess::WriteError)
            ended(closedMessage);
    });
}

RuntimeConnection::~RuntimeConnection()
{
    // The process object stays until the child is gone, because deleting it sooner would wait for that; the
    // application takes it, so that it goes at the latest with the application.
    m_process->disconnect();
    m_process->setParent(QCoreApplication::instance());
    // A process that isn't running sends no further `finished`, so it is deleted directly. The
    // other branch connects anew, because disconnect() above removed all earlier handlers.
    if (m_process->state() == QProcess::NotRunning) {
        m_process->deleteLater();
    } else {
        QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
        m_process->terminate();
    }
    // Not ended(), because that calls shared_from_this(), which throws once the last owner is
    // gone.
    failWaiting(closedMessage);
}

Task<QJsonObject> RuntimeConnection::connect(CancelToken token)
{
    m_process->start();
    // After a start that failed at once there is nothing to write to, and errorOccurred rejects
    // the hello. The hello goes out as a plain line, not a frame, and its id 1 is one that
    // m_nextID doesn't give out.
    if (m_process->state() != QProcess::NotRunning)
        m_process->write(requestText(1, "hello", {{"framed", true}}) + '\n');
    // With the next posted events rather than inside cancel(), whose caller may be going.
    token.onCancel(m_process, [weak = weak_from_this()] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                // Looked up only when the posted call runs, because the connection may be gone by
                // then.
                if (const auto self = weak.lock())
                    self->m_hello.reject(Cancelled());
            },
            Qt::QueuedConnection);
    });
    return m_hello.wait();
}

Task<QList<RuntimeTerminal>> RuntimeConnection::subscribe()
{
    const QJsonObject reply = (co_await call("events.subscribe")).toObject();
    // Stored before the next frame is read. Until then handle() doesn't know the channel and would
    // drop its events.
    m_eventChannel = Json::tryDecode<quint32>(reply["channel"]);
    co_return RuntimeJSON::list<RuntimeTerminal>(reply, "terminals");
}

Task<QJsonValue> RuntimeConnection::call(QString method, QJsonObject params)
{
    // m_helloLine has a value until the hello's reply is complete, so calls that come too early
    // are refused as well as those that come too late.
    if (m_closed || m_helloLine)
        throw RuntimeError("Not connected to the Lumvane Runtime.");
    const qint64 id = m_nextID++;
    // Entered before the request goes out, so that its reply finds it. The copy kept here shares
    // its outcome with the one in the map, which is taken out when it is settled.
    const Deferred<QJsonValue> reply = m_pending[id];
    // Even a small request has to queue when something is waiting, or it would overtake a large
    // one.
    if (m_outgoing.empty())
        write(requestFrame(id, method, params));
    else
        writeInTurn(id, method, [params] { return params; });
    co_return co_await reply.wait();
}

Task<QJsonValue> RuntimeConnection::callWritingOnWorker(QString method, std::function<QJsonObject()> params)
{
    if (m_closed || m_helloLine)
        throw RuntimeError("Not connected to the Lumvane Runtime.");
    const qint64 id = m_nextID++;
    const Deferred<QJsonValue> reply = m_pending[id];
    writeInTurn(id, method, std::move(params));
    co_return co_await reply.wait();
}

// What is sent after this waits behind it, so that all goes in order.
void RuntimeConnection::writeInTurn(qint64 id, const QString& method, std::function<QJsonObject()> params)
{
    // An empty slot keeps the request's place. It is queued before the worker starts, so the order
    // is that of the calls and not of the workers' finishing.
    const auto slot = std::make_shared<std::optional<std::string>>();
    m_outgoing.push_back(slot);
    launch(writeOnWorker(weak_from_this(), slot, id, method, std::move(params)));
}

Task<> RuntimeConnection::writeOnWorker(std::weak_ptr<RuntimeConnection> link, Outgoing slot, qint64 id, QString method,
                                        std::function<QJsonObject()> params)
{
    // `params` runs on the worker, so what it captures must bear use off the main thread. The
    // connection itself isn't touched there.
    std::string bytes = co_await background([=] { return requestFrame(id, method, params()); });
    const auto self = link.lock();
    if (!self)
        co_return;
    *slot = std::move(bytes);
    // Stops at the first slot that is still empty. If the second of two requests is ready first,
    // it stays queued, and both go out when the first one is ready.
    while (!self->m_outgoing.empty() && *self->m_outgoing.front()) {
        self->write(**self->m_outgoing.front());
        self->m_outgoing.pop_front();
    }
}

Task<std::shared_ptr<TerminalStream>> RuntimeConnection::attach(QString terminal, int cols, int rows, int history,
                                                                bool observe, TerminalStream::DataHandler onData,
                                                                TerminalStream::CloseHandler onClose)
{
    const QJsonObject params{{"terminal", terminal},
                             {"cols", std::max(cols, 1)},
                             {"rows", std::max(rows, 1)},
                             {"history", history},
                             {"observe", observe}};
    const QJsonValue reply = co_await call("terminal.attach", params);
    const auto channel = Json::tryDecode<quint32>(reply["channel"]);
    if (!channel)
        throw RuntimeError("The Lumvane Runtime opened no stream.");
    const auto stream = std::make_shared<TerminalStream>(weak_from_this(), *channel,
                                                         RuntimeJSON::tryDecode<RuntimeTerminal>(reply["terminal"]),
                                                         std::move(onData), std::move(onClose));
    // Entered before the next frame is read; handle() drops data for a channel that isn't in the
    // map.
    m_streams[*channel] = stream;
    co_return stream;
}

void RuntimeConnection::disconnect()
{
    CALLED_ON(main);
    // Cleared before ended(), which would otherwise call it. The child's later exit finds m_ended
    // set and does nothing.
    onDisconnect = nullptr;
    m_process->terminate();
    // The store lets go of the link at once, so its child's end would reach nobody: what waits, and the streams that
    // a pane waits on to attach again, are told now.
    ended(closedMessage);
}

void RuntimeConnection::send(const Frame& frame)
{
    CALLED_ON(main);
    if (m_closed)
        return;
    // A queue that isn't empty has an unwritten slot at its front. The worker task that fills that
    // slot also sends the frame added here.
    if (m_outgoing.empty())
        write(frame.encoded());
    else
        m_outgoing.push_back(std::make_shared<std::optional<std::string>>(frame.encoded()));
}

void RuntimeConnection::write(const std::string& bytes)
{
    // Checked here too, because a queued request can become ready after the link has closed.
    if (!m_closed)
        m_process->write(bytes.data(), qint64(bytes.size()));
}

// A channel that the runtime closed, or that the link took with it, is not closed again.
void RuntimeConnection::closeStream(quint32 channel)
{
    if (m_streams.erase(channel) > 0)
        send({channel, Frame::Kind::close, {}});
}

void RuntimeConnection::received(QByteArray chunk)
{
    const auto self = shared_from_this(); // any handler may release us
    if (m_helloLine)
        chunk = afterHello(chunk);
    for (const Frame& frame : m_decoder.append({chunk.constData(), size_t(chunk.size())})) {
        // Asked again for each frame, because the handler of an earlier one may have ended the
        // link.
        if (!m_closed)
            handle(frame);
    }
}

// Collects the hello's reply, and gives the bytes that follow it.
QByteArray RuntimeConnection::afterHello(const QByteArray& chunk)
{
    // The reply can arrive in pieces, and the chunk that completes it can already hold frames.
    // What follows the line break goes on to the decoder, and a chunk without one is only stored.
    const qsizetype end = chunk.indexOf('\n');
    if (end < 0) {
        m_helloLine->append(chunk);
        return {};
    }
    const QJsonObject reply = Json::parseObject(*m_helloLine + chunk.first(end)).value_or(QJsonObject());
    // Reset before the hello is settled, because whoever waits for it may make a call at once, and
    // call() refuses while this has a value.
    m_helloLine.reset();
    if (reply["result"].isObject())
        m_hello.resolve(reply["result"].toObject());
    else
        m_hello.reject(errorIn(reply).value_or(RuntimeError("The Lumvane Runtime didn't answer.")));
    return chunk.sliced(end + 1);
}

void RuntimeConnection::handle(const Frame& frame)
{
    const QByteArray payload = QByteArray::fromStdString(frame.payload);
    if (frame.channel == requestChannel || frame.channel == m_eventChannel) {
        if (frame.kind != Frame::Kind::data)
            return;
        // One frame can carry several messages, one per line. Empty lines are skipped without a
        // word in the log.
        for (const QByteArray& line : payload.split('\n')) {
            if (const auto message = Json::parseObject(line))
                handle(*message);
            else if (!line.isEmpty())
                qCDebug(linkLog) << "Runtime link: skipped a message that doesn't parse, on channel" << frame.channel;
        }
        return;
    }

    const auto found = m_streams.find(frame.channel);
    // Frames for a stream that was closed here can still be on their way; they are dropped.
    if (found == m_streams.end())
        return;
    const auto stream = found->second; // its handler may close it
    if (frame.kind == Frame::Kind::data) {
        stream->received(payload);
    } else if (frame.kind == Frame::Kind::close) {
        // Removed before the stream is told, so a closeStream() from its handler finds nothing and
        // sends no close back.
        m_streams.erase(found);
        stream->ended(Json::parseObject(payload));
    }
}

void RuntimeConnection::handle(const QJsonObject& message)
{
    // Taken out of the map before it is settled, so resumed code can add calls of its own and a
    // second reply with the same id finds nothing. A message without an id gets 0, which no
    // request has, and so counts as a notification.
    const auto waiting = m_pending.extract(Json::integer(message["id"]).value_or(0));
    if (!waiting) {
        if (message["params"].isObject())
            notify(message["method"].toString(), message["params"].toObject());
    } else if (const auto error = errorIn(message)) {
        waiting.mapped().reject(*error);
    } else {
        // A reply with neither error nor result still settles the call, with a null value.
        waiting.mapped().resolve(message.contains("result") ? message["result"] : QJsonValue());
    }
}

void RuntimeConnection::notify(const QString& method, const QJsonObject& params)
{
    if (method == u"event" && onEvent)
        onEvent({params["seq"].toInteger(), Word<RuntimeEvent::Type>(params["type"].toString()),
                 Json::string(params["terminal"]), params["data"]});
    else if (method == u"missed" && onMissed)
        onMissed(RuntimeJSON::tryDecode<QList<RuntimeTerminal>>(params["terminals"]));
}

void RuntimeConnection::childEnded()
{
    // Qt reads both pipes to their end before it reports the exit.
    const QByteArray output = m_process->readAllStandardError();
    const QString text = output.isValidUtf8() ? QString::fromUtf8(output).trimmed() : QString();
    ended(text.isEmpty() ? closedMessage : readable(text));
}

void RuntimeConnection::ended(const QString& message)
{
    if (std::exchange(m_ended, true))
        return;
    // Set before anyone is told, so that code which resumes and calls again is refused instead of
    // waiting for a reply that can't come.
    m_closed = true;
    const auto self = shared_from_this();
    failWaiting(message);
    // The map is emptied first, so handlers can't change it under the loop, and a closeStream()
    // from one of them finds nothing to close.
    for (const auto& [channel, stream] : std::exchange(m_streams, {}))
        stream->ended(std::nullopt);
    if (onDisconnect)
        onDisconnect(message);
}

void RuntimeConnection::failWaiting(const QString& message)
{
    m_hello.reject(RuntimeError(message));
    for (const auto& [id, reply] : std::exchange(m_pending, {}))
        reply.reject(RuntimeError(message));
}

} // namespace lumvane
