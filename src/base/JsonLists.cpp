/*
 * Turns a JSON array into a typed list through one template, which both functions call with the
 * JSON type they require and its conversion.
 */
#include "base/JsonLists.h"

#include <QJsonArray>

namespace lumvane::JsonLists {
namespace {

template <typename T, typename Convert>
std::optional<QList<T>> listOf(const QJsonValue& value, QJsonValue::Type type, Convert convert)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> items;
    for (const QJsonArray array = value.toArray(); const QJsonValue item : array) {
        // One item of another type, null included, voids the whole list; an empty array passes and
        // gives an empty list.
        if (item.type() != type)
            return std::nullopt;
        items.append(convert(item));
    }
    return items;
}

} // namespace

std::optional<QList<QJsonObject>> objects(const QJsonValue& value)
{
    return listOf<QJsonObject>(value, QJsonValue::Object, [](const QJsonValue& item) { return item.toObject(); });
}

std::optional<QStringList> strings(const QJsonValue& value)
{
    return listOf<QString>(value, QJsonValue::String, [](const QJsonValue& item) { return item.toString(); });
}

} // namespace lumvane::JsonLists
