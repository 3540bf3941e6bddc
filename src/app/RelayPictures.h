#pragma once

#include "base/Task.h"
#include "core/hooks/Messages.h"

#include <QImage>

// The pictures that a relayed message names, read on the picture workers of FilePreview.
namespace lumvane::RelayPictures {

struct File {
    QString path;
    QImage image;

    bool operator==(const File&) const = default;
};

// At twice `frame` at most. Relative names are looked for in `cwd`; a cancelled `token` stops the reading.
Task<QList<File>> load(Messages::Message message, std::optional<QString> cwd, QSize frame, CancelToken token);

} // namespace lumvane::RelayPictures
