#pragma once

#include "base/Json.h"

// How the runtime's JSON maps onto records: keys in snake_case, and one wrong value fails the whole.
namespace lumvane::RuntimeJSON {

template <typename T>
T decode(const QJsonValue& value)
{
    return Json::decode<T>(value, Json::snakeCase);
}

template <typename T>
std::optional<T> tryDecode(const QJsonValue& value)
{
    return Json::tryDecode<T>(value, Json::snakeCase);
}

// The list under `key` of a result; empty when there is no such member.
template <typename T>
QList<T> list(const QJsonObject& result, const QString& key)
{
    return decode<std::optional<QList<T>>>(result[key]).value_or(QList<T>());
}

} // namespace lumvane::RuntimeJSON
