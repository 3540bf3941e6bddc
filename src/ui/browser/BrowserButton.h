#pragma once

#include "ui/kit/Button.h"

namespace lumvane {

class BrowserStore;

// Opens and closes the BrowserColumn.
class BrowserButton : public HeaderButton {
public:
    explicit BrowserButton(BrowserStore& browser);
};

} // namespace lumvane
