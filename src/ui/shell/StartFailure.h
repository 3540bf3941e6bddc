#pragma once

#include <QString>

namespace lumvane {

// Says in a window why Lumvane can't start, for someone who opened it from the desktop and sees no terminal. Returns
// when that window is closed.
void showStartFailure(const QString& reason);

} // namespace lumvane
