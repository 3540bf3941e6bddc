#pragma once

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

namespace lumvane {

// All of it is plain text.
struct Notification {
    // A desktop shows a few lines of a notification, and what is posted can come from outside, megabytes long: a title
    // or a subtitle longer than this is cut, and so is a body longer than `longestBody`.
    static constexpr qsizetype longestTitle = 200;
    static constexpr qsizetype longestBody = 1'000;

    struct Action {
        QString id;
        QString title;
    };

    QString identifier; // posting it again replaces the earlier one
    QString title;
    QString subtitle = {};
    QString body = {};
    QMap<QString, QString> userInfo = {};
    bool sound = false;
    QList<Action> actions = {};
};

// The desktop's notifications, and the count on the application's icon. Without the service nothing shows.
class Notifications {
public:
    Notifications();
    ~Notifications();

    void post(const Notification& notification);
    void withdraw(const QString& identifier);
    // What is shown, as it was last posted: this run's, and those that a run before it left and didn't withdraw.
    QList<Notification> shown() const;

    // No badge for 0.
    void setBadge(int count);

    // One of our notifications was clicked ("default"), or one of its actions chosen.
    std::function<void(const Notification&, const QString& action)> onResponse;

private:
    class Service;
    std::unique_ptr<Service> m_service;
};

} // namespace lumvane
