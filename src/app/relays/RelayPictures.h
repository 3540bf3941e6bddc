#pragma once

#include "base/Task.h"
#include "core/hooks/Messages.h"

#include <QDateTime>
#include <QSize>

// The pictures that a relayed message names, looked for on a worker.
namespace lumvane::RelayPictures {

// A picture file as a look found it named: what is found as it was found before needn't be read again.
struct Found {
    QString path; // as the message names it
    QString shown = {}; // the file that it leads to
    std::optional<QDateTime> modified = {};
    QSize pixels = {}; // as the file says, so that it takes its room before it is decoded; empty when it says none

    bool operator==(const Found&) const = default;
};

// The files that the message names, as they are now, leaving out those that a link leads to out of the folder that
// holds it, as a file card does. Relative names are looked for in `cwd`.
Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd);

} // namespace lumvane::RelayPictures
