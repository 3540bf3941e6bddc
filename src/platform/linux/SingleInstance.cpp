/*
 * Lets one process per folder run and passes the messages of later launches to it. A lock on the
 * folder decides: whoever gets it listens on a socket inside, and the others connect there, send
 * one line and wait for a receipt.
 */
#include "platform/SingleInstance.h"

#include "base/Files.h"
#include "base/ThreadRule.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace lumvane {
namespace {

constexpr Duration retryPause = 20ms;

} // namespace

SingleInstance::SingleInstance(const QString& folder)
{
    Files::makeFolder(folder, 0700);
    m_folder = ::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

SingleInstance::~SingleInstance()
{
    stopListening();
    ::close(m_folder);
}

// The lock goes with its process, however that ends. Where the file system has no locks, every launch runs.
bool SingleInstance::claimOrSend(const QString& message, Duration patience)
{
    CALLED_ON(worker);
    const QDeadlineTimer deadline(patience);
    // The loop covers an owner that holds the lock but doesn't listen yet, and one that is just
    // quitting: either the message gets through or the lock comes free.
    while (::flock(m_folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (send(message, Duration(deadline.remainingTime())))
            return false;
        if (deadline.hasExpired())
            throw Failure("Lumvane is running already, but doesn't answer.");
        std::this_thread::sleep_for(retryPause);
    }
    listen();
    return true;
}

// Through the descriptor, since the folder's own path may be too long for a socket's address.
QString SingleInstance::socketPath() const
{
    return QString("/proc/self/fd/%1/socket").arg(m_folder);
}

void SingleInstance::listen()
{
    // A crashed owner leaves its socket file behind, which would make listening fail.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath()))
        qWarning("Later launches can't reach this one: %s", qPrintable(m_server.errorString()));
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            receive(socket);
    });
}

// A message is one line, and so is its receipt.
void SingleInstance::receive(QLocalSocket* socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        // A line can arrive in pieces; the rest triggers the signal again.
        if (!socket->canReadLine())
            return;
        const QString message = QUrl::fromPercentEncoding(socket->readLine().chopped(1));
        // The receipt goes first, so the sender needn't wait for whatever the message sets off.
        socket->write("\n");
        socket->disconnectFromServer();
        if (onMessage)
            onMessage(message);
    });
}

bool SingleInstance::send(const QString& message, Duration patience) const
{
    const int milliseconds = static_cast<int>(patience.count());
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(milliseconds))
        return false;
    // The encoding keeps the message on one line: a newline inside it becomes %0A.
    socket.write(QUrl::toPercentEncoding(message) + '\n');
    // Only an answer counts as delivery, not the mere connection.
    return socket.waitForReadyRead(milliseconds);
}

} // namespace lumvane
