#include "platform/Notifications.h"

#include "base/Lists.h"
#include "base/Strings.h"
#include "platform/linux/Bus.h"

#include <QDBusMessage>
#include <QDBusPendingReply>

namespace lumvane {
namespace {

const QString serviceName = "org.freedesktop.Notifications";
const QString objectPath = "/org/freedesktop/Notifications";
const QString desktopEntry = "ai.lumvane.desktop";
const QString click = "default";

constexpr qsizetype longestTitle = Notification::longestTitle;
constexpr qsizetype longestBody = Notification::longestBody;

QString markup(const Notification& notification)
{
    QStringList lines{Strings::truncated(notification.subtitle, longestTitle),
                      Strings::truncated(notification.body, longestBody)};
    lines.removeAll(QString());
    return lines.join(u'\n').replace(u'&', "&amp;").replace(u'<', "&lt;").replace(u'>', "&gt;");
}

QVariantList arguments(const Notification& notification, uint replaces)
{
    QStringList actions{click, "Open"};
    for (const auto& action : notification.actions)
        actions << action.id << action.title;
    QVariantMap hints{{"desktop-entry", desktopEntry}};
    if (notification.sound)
        hints["sound-name"] = "message-new-instant";
    else
        hints["suppress-sound"] = true;
    constexpr int usualTimeout = -1;
    return {
        "Lumvane", replaces, desktopEntry, Strings::truncated(notification.title, longestTitle), markup(notification),
        actions,   hints,    usualTimeout};
}

} // namespace

class Notifications::Service : public QObject {
    Q_OBJECT

public:
    explicit Service(Notifications& owner)
        : m_owner(owner)
    {
        m_bus.connect(serviceName, objectPath, serviceName, "ActionInvoked", this,
                      SLOT(invoked(uint, QString, QDBusMessage)));
        m_bus.connect(serviceName, objectPath, serviceName, "NotificationClosed", this,
                      SLOT(closed(uint, uint, QDBusMessage)));
    }

    void post(const Notification& notification)
    {
        Shown& shown = m_shown[notification.identifier];
        shown.notification = notification;
        shown.request = ++m_requests;
        auto* call = new QDBusPendingCallWatcher(send("Notify", arguments(notification, shown.number)), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, call, identifier = notification.identifier, request = shown.request] {
                    call->deleteLater();
                    posted(identifier, request, *call);
                });
    }

    void withdraw(const QString& identifier) { close(m_shown.take(identifier).number); }

    void setBadge(int count)
    {
        auto update = QDBusMessage::createSignal("/ai/lumvane/desktop", "com.canonical.Unity.LauncherEntry", "Update");
        update << "application://" + desktopEntry + ".desktop"
               << QVariantMap{{"count", qint64(count)}, {"count-visible", count > 0}};
        m_bus.send(update);
    }

private Q_SLOTS:
    void invoked(uint number, const QString& action, const QDBusMessage& signal)
    {
        if (const auto shown = find(number, signal); shown && m_owner.onResponse)
            m_owner.onResponse(shown->notification, action);
    }

    void closed(uint number, uint /*reason*/, const QDBusMessage& signal)
    {
        if (const auto shown = find(number, signal))
            m_shown.remove(shown->notification.identifier);
    }

private:
    struct Shown {
        Notification notification;
        int request = 0;
        uint number = 0; // the service's, once it has answered
        QString server;
    };

    QDBusPendingCall send(const QString& method, const QVariantList& values)
    {
        auto message = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, method);
        message.setArguments(values);
        return m_bus.asyncCall(message);
    }

    void close(uint number)
    {
        if (number != 0)
            send("CloseNotification", {number});
    }

    void posted(const QString& identifier, int request, const QDBusPendingReply<uint>& reply)
    {
        const auto shown = m_shown.find(identifier);
        const bool current = shown != m_shown.end() && shown->request == request;
        if (current && reply.isError()) {
            m_shown.erase(shown);
        } else if (current) {
            shown->number = reply.value();
            shown->server = reply.reply().service();
        } else if (!reply.isError() && (shown == m_shown.end() || shown->number != reply.value())) {
            close(reply.value()); // withdrawn or replaced before the service had numbered it
        }
    }

    // Signals about every program's notifications go to everyone, and a restarted service counts from 1 again.
    std::optional<Shown> find(uint number, const QDBusMessage& signal) const
    {
        return Lists::first(m_shown.values(), [&](const Shown& shown) {
            return shown.number == number && shown.server == signal.service();
        });
    }

    Notifications& m_owner;
    QDBusConnection m_bus = Bus::session();
    QHash<QString, Shown> m_shown;
    int m_requests = 0;
};

Notifications::Notifications()
    : m_service(std::make_unique<Service>(*this))
{
}

Notifications::~Notifications() = default;

void Notifications::post(const Notification& notification)
{
    m_service->post(notification);
}

void Notifications::withdraw(const QString& identifier)
{
    m_service->withdraw(identifier);
}

void Notifications::setBadge(int count)
{
    m_service->setBadge(count);
}

} // namespace lumvane

#include "Notifications.moc"
