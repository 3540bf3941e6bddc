#pragma once

#include "ui/kit/Value.h"

class QWidget;

// Ctrl+Return belongs to a composer's send button, so it sends from anywhere in the window: the composer with the
// focus, else the one last written in, else the only one in sight.
namespace lumvane::SendKey {

// From now on the key runs `send` for `composer`, which holds `field`, while the composer is shown and enabled.
void attach(QWidget* composer, QWidget* field, Action send);

} // namespace lumvane::SendKey
