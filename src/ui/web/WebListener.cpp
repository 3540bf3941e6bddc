/*
 * Parses each text posted to it and hands the resulting object to the function given at
 * construction, within the same call.
 */
#include "ui/web/WebListener.h"

#include "base/Json.h"

namespace lumvane {

WebListener::WebListener(std::function<void(const QJsonObject&)> heard, QObject* parent)
    : QObject(parent)
    , m_heard(std::move(heard))
{
}

void WebListener::post(const QString& json)
{
    if (const auto message = Json::parseObject(json.toUtf8()))
        m_heard(*message);
}

} // namespace lumvane

#include "moc_WebListener.cpp"
