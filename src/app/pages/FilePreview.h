#pragma once

#include "base/Task.h"

#include <QImage>

namespace lumvane {

// How a file that an agent pointed to can be shown, and the reading that showing it takes. Only regular files are
// ever opened, only on workers of their own, and never one of the system's folders (/proc, /sys, /dev), nor one that a
// link leads to out of the folder that holds the link.
struct FilePreview {
    enum class Kind { missing, page, picture, other };

    Kind kind = Kind::missing;
    QSize box = {}; // of a picture, in points
    QStringList iconNames = {}; // of the desktop's theme, the best first
    QString shown = {}; // the file that a page or a picture reads: the path through its links
    std::optional<QDateTime> modified = {}; // of a picture, so that one saved over is drawn anew

    // `folder` is where the path was named (a session's folder); a path outside it counts from its own folder.
    static Task<FilePreview> of(QString path, std::optional<QString> folder = {});
    // The file that `path` leads to when each link on its way below `folder` (or below the file's own folder, for a
    // path outside it) leads somewhere within the folder that holds the link, and no system folder. What names a
    // file that an agent pointed to is read only through this. Looks at the disk: for workers.
    static std::optional<QString> follow(const QString& path, const std::optional<QString>& folder = {});
    // What a picture file says of its size in pixels, as it is shown, without decoding it; empty when it says nothing.
    // Looks at the disk: for workers.
    static QSize pixels(const QString& shown);
    // What of() found for the path named in the folder lately, while it is still remembered. Main thread only.
    static std::optional<FilePreview> lastSeen(const QString& path, const std::optional<QString>& folder = {});

    // A thumbnail of what of() found to be shown, at twice the size of `box` at most. Null for what neither we nor
    // the desktop have drawn, for a file that a link now leads elsewhere, and for a picture that claims more pixels
    // than a picture sensibly has. A cancelled `token` stops the reading.
    static Task<QImage> thumbnail(QString shown, QSize box, CancelToken token = {});
    // Whether `shown` still names itself: a regular file, reached by no link and outside the system's folders.
    static bool stillShown(const QString& shown);

    bool operator==(const FilePreview&) const = default;
};

} // namespace lumvane
