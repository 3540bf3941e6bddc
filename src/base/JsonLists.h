#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

// For picking through other programs' data: a list when every element is of that kind, else nothing.
namespace lumvane::JsonLists {

std::optional<QList<QJsonObject>> objects(const QJsonValue& value);
std::optional<QStringList> strings(const QJsonValue& value);

} // namespace lumvane::JsonLists
