#pragma once

#include "core/agents/Pins.h"
#include "ui/kit/Button.h"

namespace lumvane {

// Pins the thing with this key to the sidebar, or unpins it.
class PinButton : public Button {
public:
    explicit PinButton(const QString& key);

    // The same as a menu's item.
    static void addTo(Menu& menu, const QString& key);
};

} // namespace lumvane
