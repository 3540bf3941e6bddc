#pragma once

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace lumvane {

// The application's end of a WebPage's channel.
class WebListener : public QObject {
    Q_OBJECT

public:
    WebListener(std::function<void(const QJsonObject&)> heard, QObject* parent);

    // Whatever is not a JSON object is dropped.
    Q_INVOKABLE void post(const QString& json);

private:
    std::function<void(const QJsonObject&)> m_heard;
};

} // namespace lumvane
