#pragma once

#include "base/Json.h"

namespace lumvane {

// An object of Docker's JSON output, whose capitalised keys fit no record. A wrong shape is a Json::DecodingError.
class DockerFields {
public:
    explicit DockerFields(const QJsonValue& value)
        : m_object(Json::decode<QJsonObject>(value))
    {
    }

    QString required(const QString& key) const { return field<QString>(key); }

    template <typename T = QString>
    T optional(const QString& key, const T& fallback = {}) const
    {
        return field<std::optional<T>>(key).value_or(fallback);
    }

private:
    template <typename T>
    T field(const QString& key) const
    {
        return Json::detail::decodeAt<T>(m_object.value(key), key, {});
    }

    QJsonObject m_object;
};

} // namespace lumvane
