#pragma once

#include "ui/kit/Stack.h"

// The word at the end of a row that says how its setup stands.
namespace lumvane::SetupStatus {

Stack light(const QString& text, Color color);
Stack working(const QString& text);

} // namespace lumvane::SetupStatus
