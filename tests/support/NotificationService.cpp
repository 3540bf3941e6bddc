/*
 * Plays the desktop's notification service on a private bus. Calls are handed on to answer(),
 * which records them and replies; choose() sends a signal the other way, and launcher signals set
 * the badge.
 */
#include "support/NotificationService.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace lumvane::test {
namespace {

const QString serviceName = "org.freedesktop.Notifications";
const QString objectPath = "/org/freedesktop/Notifications";

} // namespace

NotificationService::NotificationService()
    : m_bus(QDBusConnection::connectToBus(m_daemon.address(), "notification-service"))
{
    m_bus.registerVirtualObject(objectPath, this);
    m_bus.connect({}, {}, "com.canonical.Unity.LauncherEntry", "Update", this,
                  SLOT(badgeChanged(QString, QVariantMap)));
    // The name is taken last, so that whoever sees the service finds its object in place.
    m_bus.registerService(serviceName);
}

NotificationService::~NotificationService()
{
    m_bus.unregisterObject(objectPath);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

void NotificationService::choose(uint number, const QString& action)
{
    m_bus.send(QDBusMessage::createSignal(objectPath, serviceName, "ActionInvoked") << number << action);
}

void NotificationService::badgeChanged(const QString&, const QVariantMap& properties)
{
    // A count that is marked as not visible is no badge, whatever its number.
    badge = properties["count-visible"].toBool() ? properties["count"].toLongLong() : 0;
}

bool NotificationService::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // The records are touched only in the thread that this object lives in. Returning true claims
    // the call, so answer() has to send the reply.
    QMetaObject::invokeMethod(this, [this, message] { answer(message); });
    return true;
}

void NotificationService::answer(const QDBusMessage& call)
{
    const QVariantList values = call.arguments();
    // Any other call is taken as closing the notification in its first argument.
    if (call.member() != "Notify") {
        shown.remove(values.value(0).toUInt());
        m_bus.send(call.createReply());
        return;
    }
    ++posted;
    // Replacing a shown notification keeps its number but still counts as posted: after 1 and a
    // replacement of 1, a new one gets 3.
    const uint number = shown.contains(values[1].toUInt()) ? values[1].toUInt() : uint(posted);
    const bool sound = qdbus_cast<QVariantMap>(values[6]).contains("sound-name");
    shown[number] = {values[3].toString(), values[4].toString(), values[5].toStringList(), sound};
    history << shown[number];
    m_bus.send(call.createReply(number));
}

} // namespace lumvane::test

#include "moc_NotificationService.cpp"
