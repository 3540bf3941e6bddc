#pragma once

#include <QString>

namespace lumvane::Trash {

// Moves a file or folder to the user's Trash, or throws a Failure.
void take(const QString& path);

} // namespace lumvane::Trash
