#pragma once

#include <QString>

// The places where the system mounts other disks.
namespace lumvane::Volumes {

bool contain(const QString& path);

} // namespace lumvane::Volumes
