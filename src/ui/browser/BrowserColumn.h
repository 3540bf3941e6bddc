#pragma once

#include "app/pages/PageNote.h"
#include "ui/kit/Page.h"

namespace lumvane {

class BrowserStore;

// The browser at the side of a page, while it is switched on and the page `takesNotes`. A note goes to `add` once its
// snapshot is saved, which may be after the page has gone.
class BrowserColumn : public SideColumn {
public:
    BrowserColumn(BrowserStore& browser, const PageNote::Receiver& add, const Value<bool>& takesNotes = true);
};

} // namespace lumvane
