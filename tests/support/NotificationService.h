#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>

namespace lumvane::test {

// A scripted desktop on a private session bus: shows notifications, and keeps the badge that it was told.
// Make it before whatever posts; what is posted arrives as the event loop runs.
class NotificationService : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct Shown {
        QString title;
        QString body;
        QStringList actions;
        bool sound = false;
    };

    NotificationService();
    ~NotificationService() override;

    // As the user's click on a notification's button, or on the notification itself.
    void choose(uint number, const QString& action = "default");

    QMap<uint, Shown> shown;
    QList<Shown> history; // all that was posted, in order
    int posted = 0;
    qint64 badge = 0;

private Q_SLOTS:
    void badgeChanged(const QString& application, const QVariantMap& properties);

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override;
    void answer(const QDBusMessage& call);

    PrivateBus m_daemon;
    QDBusConnection m_bus;
};

} // namespace lumvane::test
