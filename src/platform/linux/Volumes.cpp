/*
 * Judges by the path's beginning alone; "/mnt" itself doesn't count.
 */
#include "platform/Volumes.h"

namespace lumvane::Volumes {

bool contain(const QString& path)
{
    return path.startsWith("/mnt/") || path.startsWith("/media/") || path.startsWith("/run/media/");
}

} // namespace lumvane::Volumes
