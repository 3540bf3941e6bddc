#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// Our scripts, and our entries in the agents' configuration files. Nothing of the user's in them is ever lost.
namespace lumvane::HookFiles {

using Edit = std::function<void(QJsonObject&)>;

// Edits a file's top-level object. Only the bytes of what the edit changed change; the file keeps its link and mode,
// and a backup of how it was before the first edit. A file that can't be read or understood is refused with a Failure.
void editJSON(const QString& file, const Edit& edit);

// Edits its `hooks` object, which maps events to groups of handlers.
void editSettings(const QString& file, const Edit& edit);

// These two go by the handlers' commands: ours are those that contain `scriptName`.
void replaceHandlers(QJsonObject& hooks, const QString& event, const QString& scriptName, const QJsonArray& groups);
void removeHandlers(QJsonObject& hooks, const QString& event, const QString& scriptName);

QJsonObject handler(const QString& command, int timeoutSeconds);

// A text search of the file, which must be UTF-8.
bool mentions(const QString& file, const QString& text);

// Leaves a file that already holds the script as it is. Returns the path.
QString installScript(const QString& path, const QByteArray& script);

} // namespace lumvane::HookFiles
