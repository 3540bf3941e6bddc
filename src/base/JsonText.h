#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// Edits JSON as the text it is, for files that belong to someone else: whatever an edit leaves alone stays as it was
// written, numbers beyond a double's precision, the order of keys, spacing and escapes included.
namespace lumvane::JsonText {

// `text` changed so that it holds `value`. A part whose value stays is kept byte for byte; a member that is new goes at
// the end of its object, laid out like the text around it. Nothing when `text` isn't JSON, or when the result would
// not read back as `value`.
std::optional<QByteArray> edited(const QByteArray& text, const QJsonValue& value);

} // namespace lumvane::JsonText
