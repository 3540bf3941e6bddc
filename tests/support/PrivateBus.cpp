/*
 * Runs a bus daemon, and on request a keyring, as child processes with their files in a temporary
 * folder. The constructor points the environment at the bus only once it answers, and the
 * destructor stops the keyring before the bus it depends on. Starting and stopping the keyring
 * both wait until the bus shows the change.
 */
#include "support/PrivateBus.h"

#include "base/Files.h"
#include "platform/Keychain.h"
#include "support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScopeGuard>

#include <csignal>
#include <sys/prctl.h>

namespace lumvane::test {
namespace {

constexpr char addressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

constexpr char configuration[] = R"(<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>)";

void start(QProcess& process, const QString& program, const QStringList& arguments)
{
    // The kernel kills the child when its parent dies, so a crashed test leaves no daemon behind.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Failure(program + " didn't start.");
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished();
}

// Asks over a named connection of its own, which leaves Qt's shared session connection unopened.
// The result is false if the service's presence doesn't come to match in time.
bool keyringComesToBe(bool present, const QString& address)
{
    const QString name = "keyring-probe";
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(name); });
    const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    return waitUntil(
        [&] { return bus.interface()->isServiceRegistered("org.freedesktop.secrets").value() == present; });
}

} // namespace

PrivateBus::PrivateBus()
    : m_earlierAddress(qgetenv(addressVariable))
{
    const QString file = m_folder.filePath("bus.conf");
    Files::write(file, QString(configuration).arg(address()).toUtf8());
    start(m_daemon, "dbus-daemon", {"--nofork", "--print-address", "--config-file=" + file});
    // The daemon prints its address once it listens, so the first output means that clients can
    // connect.
    if (!m_daemon.waitForReadyRead())
        throw Failure("The bus didn't start: " + QString::fromUtf8(m_daemon.readAllStandardError()));
    qputenv(addressVariable, address().toUtf8());
}

PrivateBus::~PrivateBus()
{
    if (m_keyring.state() != QProcess::NotRunning)
        stopKeyring();
    qputenv(addressVariable, m_earlierAddress);
    stop(m_daemon);
}

void PrivateBus::startKeyring()
{
    start(m_keyring, "gnome-keyring-daemon",
          {"--foreground", "--unlock", "--components=secrets", "--control-directory=" + m_folder.filePath("keyring")});
    // The password to unlock with is read from standard input up to its end, hence the closing of
    // the channel.
    m_keyring.write("password");
    m_keyring.closeWriteChannel();
    if (!keyringComesToBe(true, address()))
        throw Failure("The keyring didn't start: " + QString::fromUtf8(m_keyring.readAllStandardError()));
}

void PrivateBus::holdKeyring()
{
    ::kill(pid_t(m_keyring.processId()), SIGSTOP);
}

void PrivateBus::releaseKeyring()
{
    ::kill(pid_t(m_keyring.processId()), SIGCONT);
}

void PrivateBus::stopKeyring()
{
    // Calls run in order, so this one waits for the writes still under way.
    await(attempt(Keychain::accounts("none")));
    stop(m_keyring);
    // The process has ended, but the bus may take a moment to drop its name.
    keyringComesToBe(false, address());
}

} // namespace lumvane::test
