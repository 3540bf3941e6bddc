#include "platform/Inhibitor.h"

#include "base/Environment.h"
#include "base/Uuid.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace lumvane {
namespace {

const QString applicationName = "Lumvane";
constexpr Duration patience = 10s;

struct Service {
    QDBusConnection::BusType bus;
    const char* addressVariable;
    const char* name;
    const char* path;
    const char* interface;
};

constexpr Service logind{QDBusConnection::SystemBus, "DBUS_SYSTEM_BUS_ADDRESS", "org.freedesktop.login1",
                         "/org/freedesktop/login1", "org.freedesktop.login1.Manager"};
constexpr Service screenSaver{QDBusConnection::SessionBus, "DBUS_SESSION_BUS_ADDRESS", "org.freedesktop.ScreenSaver",
                              "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"};

// A connection of its own, because Qt's shared ones never try again once a bus was away.
class Client {
public:
    explicit Client(const Service& service)
        : m_service(service)
        , m_connection(connect(service))
    {
    }
    ~Client() { QDBusConnection::disconnectFromBus(m_connection.name()); }
    Q_DISABLE_COPY_MOVE(Client)

    template <typename Result>
    Result call(const QString& method, const QVariantList& arguments) const
    {
        const QDBusReply<Result> reply =
            m_connection.call(message(method, arguments), QDBus::Block, int(patience.count()));
        if (reply.isValid())
            return reply.value();
        if (!m_connection.isConnected() || reply.error().type() == QDBusError::ServiceUnknown)
            throw Failure("This desktop has no service that can put off sleep.");
        throw Failure("The desktop refused to put off sleep: " + reply.error().message());
    }

    void send(const QString& method, const QVariantList& arguments) const
    {
        m_connection.send(message(method, arguments));
    }

private:
    static QDBusConnection connect(const Service& service)
    {
        const QString name = Uuid::random().lower();
        const auto address = environmentValue(service.addressVariable);
        return address ? QDBusConnection::connectToBus(*address, name)
                       : QDBusConnection::connectToBus(service.bus, name);
    }

    QDBusMessage message(const QString& method, const QVariantList& arguments) const
    {
        auto message = QDBusMessage::createMethodCall(m_service.name, m_service.path, m_service.interface, method);
        message.setArguments(arguments);
        return message;
    }

    Service m_service;
    QDBusConnection m_connection;
};

// Lasts until the cookie is handed back or the connection closes.
class DisplayHold {
public:
    explicit DisplayHold(const QString& reason)
        : m_cookie(m_client.call<uint>("Inhibit", {applicationName, reason}))
    {
    }
    ~DisplayHold() { m_client.send("UnInhibit", {m_cookie}); }

private:
    Client m_client{screenSaver};
    uint m_cookie;
};

std::shared_ptr<void> acquire(Inhibitor::Kind kind, const QString& reason)
{
    if (kind == Inhibitor::Kind::displaySleep)
        return std::make_shared<DisplayHold>(reason);

    // Not "idle": desktops that suspend by their own timer ignore it, or take it to mean the display and its lock too.
    const QString what = kind == Inhibitor::Kind::lidSwitch ? "handle-lid-switch" : "sleep";
    // Lasts while the descriptor is open. Qt's copy of it closes on exec.
    return std::make_shared<QDBusUnixFileDescriptor>(
        Client(logind).call<QDBusUnixFileDescriptor>("Inhibit", {what, applicationName, reason, QString("block")}));
}

} // namespace

Inhibitor::Inhibitor(Kind kind, QString reason)
    : m_kind(kind)
    , m_reason(std::move(reason))
{
}

Task<> Inhibitor::hold()
{
    if (!held())
        m_hold = co_await m_scope(background([kind = m_kind, reason = m_reason] { return acquire(kind, reason); }));
}

void Inhibitor::release()
{
    m_scope.restart();
    m_hold.reset();
}

} // namespace lumvane
