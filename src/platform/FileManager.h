#pragma once

#include <QString>

// The desktop's file manager.
namespace lumvane::FileManager {

// Shows the file or folder selected in the folder that holds it, or at least that folder. Returns at once.
void reveal(const QString& path);

} // namespace lumvane::FileManager
