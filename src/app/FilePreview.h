#pragma once

#include "base/Task.h"

#include <QImage>

namespace lumvane {

// How a file that an agent pointed to can be shown. Only regular files are ever opened, and only on a worker.
struct FilePreview {
    enum class Kind { missing, page, picture, other };

    Kind kind = Kind::missing;
    QSize box = {}; // of a picture, in points
    QStringList iconNames = {}; // of the desktop's theme, the best first

    static Task<FilePreview> of(QString path);
    // At twice the size of `box` at most. Null for what neither we nor the desktop have drawn.
    static Task<QImage> thumbnail(QString path, QSize box);
    // The same for a picture only, read where it is called: on a worker.
    static QImage picture(const QString& path, QSize box);

    bool operator==(const FilePreview&) const = default;
};

} // namespace lumvane
