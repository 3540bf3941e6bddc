/*
 * Builds the error for a refused request from its status and the JSON body of the reply. An empty
 * or unreadable body still gives an error, with a general message.
 */
#include "core/cloud/APIError.h"

#include "base/Json.h"
#include "base/Lists.h"
#include "core/cloud/CloudLog.h"

namespace lumvane::cloud {

APIError::APIError(int status, QString message, std::optional<QString> hint, std::optional<QString> code)
    : Failure(std::move(message))
    , status(status)
    , hint(std::move(hint))
    , code(std::move(code))
{
}

APIError APIError::fromReply(int status, const QByteArray& body)
{
    // In order of preference.
    static const QStringList messageKeys{"message", "msg", "error_description", "error"};
    const auto parsed = Json::parseObject(body);
    if (!parsed && !body.isEmpty())
        qCDebug(cloudLog) << "Service error: read a reply that doesn't parse by its status alone:" << status;
    const QJsonObject reply = parsed.value_or(QJsonObject());
    // Only the first key present is read. If its value is no string, the later keys aren't tried
    // and the message becomes, for status 502, "Request failed (502)."
    const auto key = Lists::first(messageKeys, [&](const QString& name) { return reply.contains(name); });
    const auto message = key ? Json::string(reply[*key]) : std::nullopt;
    return {status, message.value_or("Request failed (" + QString::number(status) + ")."), Json::string(reply["hint"]),
            Json::string(reply["code"])};
}

} // namespace lumvane::cloud
