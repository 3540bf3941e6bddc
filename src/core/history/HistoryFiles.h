#pragma once

#include <QDateTime>
#include <QStringList>

// What the readers of the tools' history folders have in common.
namespace lumvane::HistoryFiles {

inline constexpr qint64 countingWindow = 90 * 24 * 60 * 60; // seconds
inline constexpr qint64 headBytes = 64 << 10;

struct Conversation {
    QString url;
    QDateTime date; // of its last change
    QString id; // the file's name without its extension
};

// The paths of the entries that lie exactly `depth` levels beneath a folder.
QStringList entries(const QString& folder, int depth = 1);

// The JSON-lines files among `paths` that changed less than `window` seconds ago.
QList<Conversation> conversations(const QStringList& paths, const QDateTime& now, qint64 window = countingWindow);

// The path with a leading "~" replaced by `home`.
QString expanding(const QString& path, const QString& home);

// The start of the first line that holds something.
QString title(const QString& text);

} // namespace lumvane::HistoryFiles
