#pragma once

#include <QStringList>

namespace lumvane::UnixSockets {

// The paths of the named local sockets that a process holds open.
QStringList heldBy(qint32 pid);

} // namespace lumvane::UnixSockets
