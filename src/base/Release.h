#pragma once

#include "base/Task.h"

namespace lumvane {

// Destroys `value` on a worker thread: giving back the memory of a text of megabytes takes the system longer than a
// frame.
template <typename T>
void releaseInBackground(T value)
{
    launch(background([held = std::optional<T>(std::move(value))]() mutable { held.reset(); }));
}

} // namespace lumvane
