/*
 * Posts, replaces and withdraws desktop notifications over D-Bus and passes the user's responses
 * to the owner. Service keeps one Shown per identifier. Posting sends Notify without waiting;
 * posted later matches the answer to its request and stores the number that the desktop gave.
 * Signals from the desktop are matched by that number and the sender's bus name. When numbered
 * entries change, keep writes the list to a file, which restore reads when the Service is built.
 */
#include "platform/Notifications.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Strings.h"
#include "base/Workers.h"
#include "platform/linux/Bus.h"

#include <QDBusMessage>
#include <QDBusPendingReply>

namespace lumvane {
namespace {

const QString serviceName = "org.freedesktop.Notifications";
const QString objectPath = "/org/freedesktop/Notifications";
const QString desktopEntry = "ai.lumvane.desktop";
// The protocol's reserved key for a click on the notification itself.
const QString click = "default";
constexpr int privateFolder = 0700;
constexpr int privateFile = 0600;

constexpr qsizetype longestTitle = Notification::longestTitle;
constexpr qsizetype longestBody = Notification::longestBody;

QString markup(const Notification& notification)
{
    // Cut before the escaping, so that no entity is cut in half.
    QStringList lines{Strings::truncated(notification.subtitle, longestTitle),
                      Strings::truncated(notification.body, longestBody)};
    lines.removeAll(QString());
    // The body is read as markup. "&" is replaced first: "a<b" gives "a&lt;b", where the other
    // order would give "a&amp;lt;b".
    return lines.join(u'\n').replace(u'&', "&amp;").replace(u'<', "&lt;").replace(u'>', "&gt;");
}

QVariantList arguments(const Notification& notification, uint replaces)
{
    // Flat pairs of id and title, as the protocol wants them; the stored list uses the same
    // layout.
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

// The desktop knows a notification only by the number that it gave, and keeps showing it when the program that posted
// it is gone. What a run shows is written down, so that the next run, after a crash, can still answer and withdraw it.
struct Kept {
    QString identifier;
    // Wider than the protocol's 32 bits, so restore checks the range before it narrows.
    qint64 number = 0;
    QString server; // the service's own name on the bus, which no later service takes
    QString title;
    QString subtitle;
    QString body;
    QMap<QString, QString> userInfo;
    QStringList actions; // each id and its title
    bool sound = false;

    LUMVANE_FIELDS(identifier, number, server, title, subtitle, body, userInfo, actions, sound)
};

QString keptURL()
{
    return LumvaneHome::path("notifications.json");
}

// One after the other, so that no older list outlives a newer one.
const Workers& writer()
{
    static const Workers worker(1);
    return worker;
}

} // namespace

class Notifications::Service : public QObject {
    Q_OBJECT

public:
    explicit Service(Notifications& owner)
        : m_owner(owner)
    {
        // The same name serves as service and interface. The slots take the message too, as it
        // tells which service sent the signal.
        m_bus.connect(serviceName, objectPath, serviceName, "ActionInvoked", this,
                      SLOT(invoked(uint, QString, QDBusMessage)));
        m_bus.connect(serviceName, objectPath, serviceName, "NotificationClosed", this,
                      SLOT(closed(uint, uint, QDBusMessage)));
        restore();
    }

    QList<Notification> shown() const { return Lists::mapped(m_shown.values(), &Shown::notification); }

    void post(const Notification& notification)
    {
        // An entry that exists keeps its number and server, so the new text replaces the old on
        // screen. The new request number makes answers to earlier posts out of date.
        Shown& shown = m_shown[notification.identifier];
        shown.notification = notification;
        shown.request = ++m_requests;
        notify(shown);
    }

    void withdraw(const QString& identifier)
    {
        // An unknown identifier gives an empty Shown with number 0, and nothing is sent. If the
        // desktop hasn't answered yet, posted closes the notification once its number comes.
        const Shown gone = m_shown.take(identifier);
        close(gone.number, gone.server);
        if (gone.number != 0)
            keep();
    }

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
        // find returns a copy, so the handler may post or withdraw without changing what it was
        // given.
        if (const auto shown = find(number, signal); shown && m_owner.onResponse)
            m_owner.onResponse(shown->notification, action);
    }

    void closed(uint number, uint /*reason*/, const QDBusMessage& signal)
    {
        if (const auto shown = find(number, signal)) {
            m_shown.remove(shown->notification.identifier);
            keep();
        }
    }

private:
    struct Shown {
        Notification notification;
        int request = 0;
        uint number = 0; // the service's, once it has answered
        QString server;
    };

    // A number is the service's that gave it: a call about it goes to that service alone, and none to a service that
    // was started since, which counts from 1 again and would take the number for one of another program's.
    QDBusPendingCall send(const QString& method, const QVariantList& values, const QString& server = {})
    {
        auto message =
            QDBusMessage::createMethodCall(server.isEmpty() ? serviceName : server, objectPath, serviceName, method);
        message.setArguments(values);
        return m_bus.asyncCall(message);
    }

    void notify(const Shown& shown)
    {
        const QString server = shown.number == 0 ? QString() : shown.server;
        // The watcher is a child of the service, so no answer is handled after its destruction.
        // The lambda holds the identifier and not the entry, which may be gone or moved by then.
        auto* call =
            new QDBusPendingCallWatcher(send("Notify", arguments(shown.notification, shown.number), server), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, call, identifier = shown.notification.identifier, request = shown.request] {
                    call->deleteLater();
                    posted(identifier, request, *call);
                });
    }

    void close(uint number, const QString& server)
    {
        if (number != 0)
            send("CloseNotification", {number}, server);
    }

    // Suppose requests 1 and 2 for one new identifier leave before any answer, both with number 0.
    // The answer to 1, say 7, isn't current and is closed; the answer to 2, say 8, is stored. Had
    // both replaced a shown 7, the late answer would be 7 too, equal to the stored number, and
    // nothing would be closed.
    void posted(const QString& identifier, int request, const QDBusPendingReply<uint>& reply)
    {
        const auto shown = m_shown.find(identifier);
        const bool current = shown != m_shown.end() && shown->request == request;
        if (current && reply.isError() && shown->number != 0) {
            // The request stays the same, so the second answer still counts as current. If that is
            // an error too, the number is 0 and the entry is dropped, which ends the retries.
            shown->number = 0; // its service is gone: posted afresh
            notify(*shown);
        } else if (current && reply.isError()) {
            m_shown.erase(shown);
        } else if (current) {
            shown->number = reply.value();
            shown->server = reply.reply().service();
            keep();
        } else if (!reply.isError() && (shown == m_shown.end() || shown->number != reply.value())) {
            close(reply.value(), reply.reply().service()); // withdrawn or replaced before the service had numbered it
        }
    }

    void restore()
    {
        const auto text = Files::read(keptURL());
        // A file that is absent or can't be parsed counts as an empty list.
        const auto kept = text ? Json::tryRead<QList<Kept>>(*text) : std::nullopt;
        for (const Kept& each : kept.value_or(QList<Kept>())) {
            Notification notification{.identifier = each.identifier,
                                      .title = each.title,
                                      .subtitle = each.subtitle,
                                      .body = each.body,
                                      .userInfo = each.userInfo,
                                      .sound = each.sound};
            // Takes whole pairs only: five strings make two actions and the last is dropped.
            for (qsizetype i = 0; i + 1 < each.actions.size(); i += 2)
                notification.actions.append({each.actions[i], each.actions[i + 1]});
            // Request 0 can't be mistaken for a post, as those count from 1. Entries without a
            // usable number or server are left out, since no call or signal could be matched to
            // them.
            if (each.number > 0 && each.number <= std::numeric_limits<uint>::max() && !each.server.isEmpty())
                m_shown.insert(each.identifier, {notification, 0, uint(each.number), each.server});
        }
    }

    void keep()
    {
        QList<Kept> kept;
        for (const Shown& shown : m_shown) {
            // Not answered yet: posted calls keep again once the number is there.
            if (shown.number == 0)
                continue;
            const Notification& notification = shown.notification;
            QStringList actions;
            for (const auto& action : notification.actions)
                actions << action.id << action.title;
            kept.append({notification.identifier, shown.number, shown.server, notification.title, notification.subtitle,
                         notification.body, notification.userInfo, actions, notification.sound});
        }
        // The list is encoded here, so the worker writes a snapshot and doesn't touch m_shown.
        launch(writer().run([list = Json::compact(Json::encode(kept))] {
            Files::makeFolder(LumvaneHome::url(), privateFolder);
            Files::write(keptURL(), list, privateFile);
        }));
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

// Defined here, where Service is a complete type, as unique_ptr needs in order to delete it.
Notifications::~Notifications() = default;

void Notifications::post(const Notification& notification)
{
    m_service->post(notification);
}

void Notifications::withdraw(const QString& identifier)
{
    m_service->withdraw(identifier);
}

QList<Notification> Notifications::shown() const
{
    return m_service->shown();
}

void Notifications::setBadge(int count)
{
    m_service->setBadge(count);
}

} // namespace lumvane

#include "Notifications.moc"
