#include "platform/Inhibitor.h"

#include "base/ThreadRule.h"
#include "platform/linux/Bus.h"

#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace lumvane {
namespace {

const QString applicationName = "Lumvane";

QDBusMessage logind(const QString& method)
{
    return QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.login1.Manager", method);
}

QDBusMessage screenSaver(const QString& method)
{
    return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", method);
}

template <typename Result>
Result call(const QDBusConnection& bus, const QDBusMessage& message)
{
    constexpr Duration patience = 10s;
    const QDBusReply<Result> reply = bus.call(message, QDBus::Block, int(patience.count()));
    if (reply.isValid())
        return reply.value();
    if (!bus.isConnected() || reply.error().type() == QDBusError::ServiceUnknown)
        throw Failure("This desktop has no service that can put off sleep.");
    throw Failure("The desktop refused to put off sleep: " + reply.error().message());
}

// Lasts until the cookie is handed back or we leave the bus.
class DisplayHold {
public:
    explicit DisplayHold(const QString& reason)
        : m_cookie(call<uint>(m_bus, screenSaver("Inhibit") << applicationName << reason))
    {
    }
    ~DisplayHold() { m_bus.send(screenSaver("UnInhibit") << m_cookie); }
    Q_DISABLE_COPY_MOVE(DisplayHold)

private:
    QDBusConnection m_bus = Bus::session();
    uint m_cookie;
};

std::shared_ptr<void> acquire(Inhibitor::Kind kind, const QString& reason)
{
    if (kind == Inhibitor::Kind::displaySleep)
        return std::make_shared<DisplayHold>(reason);

    // Not "idle": desktops that suspend by their own timer ignore it, or take it to mean the display and its lock too.
    const QString what = kind == Inhibitor::Kind::lidSwitch ? "handle-lid-switch" : "sleep";
    const QDBusMessage request = logind("Inhibit") << what << applicationName << reason << QString("block");
    // Lasts while the descriptor is open. Qt's copy of it closes on exec.
    return std::make_shared<QDBusUnixFileDescriptor>(call<QDBusUnixFileDescriptor>(Bus::system(), request));
}

} // namespace

Inhibitor::Inhibitor(Kind kind, QString reason)
    : m_kind(kind)
    , m_reason(std::move(reason))
{
    CALLED_ON(main);
}

Task<> Inhibitor::hold()
{
    CALLED_ON(main);
    if (!held())
        m_hold = co_await m_scope(background([kind = m_kind, reason = m_reason] { return acquire(kind, reason); }));
}

void Inhibitor::release()
{
    CALLED_ON(main);
    m_scope.restart();
    m_hold.reset();
}

} // namespace lumvane
