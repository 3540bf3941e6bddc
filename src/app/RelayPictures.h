#pragma once

#include "base/Task.h"
#include "core/hooks/Messages.h"

#include <QSize>

// The pictures that a relayed message names, looked at on a worker; they are decoded as files' thumbnails are, while
// they are near sight.
namespace lumvane::RelayPictures {

// A picture file as a look found it named.
struct Found {
    QString path; // as the message names it
    QString shown = {}; // the file that it leads to
    std::optional<QDateTime> modified = {};
    QSize size = {}; // as the file says it is shown, in pixels

    bool operator==(const Found&) const = default;
};

// The picture files that the message names, as they are now, leaving out those that a link leads to out of the folder
// that holds it, as a file card does, and those that tell no size. Relative names are looked for in `cwd`. What is
// found as it is in `known` is taken from there, unread.
Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd, QList<Found> known = {});

} // namespace lumvane::RelayPictures
