#pragma once

#include <QJsonObject>

#include <functional>
#include <limits>
#include <optional>

// Other programs' JSON and JSON-lines files, which may be half written, damaged or huge.
namespace lumvane::JsonFiles {

// The bytes of a file that is meant to be parsed whole; empty when it is unreadable or too large for that.
QByteArray bytes(const QString& path);

// Null when there is no JSON to be had.
QJsonValue read(const QString& path);

using LineTest = std::function<std::optional<QString>(const QJsonObject& line)>;

// Offers the lines within the last `mostBytes` to `test`, newest first, until it gives a text. Reads no further.
std::optional<QString> lastLine(const QString& path, const LineTest& test,
                                qint64 mostBytes = std::numeric_limits<qint64>::max());

} // namespace lumvane::JsonFiles
