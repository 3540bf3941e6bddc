/*
 * Wires a header button to the store's toggle(); it keeps a reference, so the store must outlive
 * the button.
 */
#include "ui/browser/BrowserButton.h"

#include "app/pages/BrowserStore.h"

namespace lumvane {

BrowserButton::BrowserButton(BrowserStore& browser)
    : HeaderButton("Browser", HeaderIcon::globe, [&browser] { browser.toggle(); })
{
    help("Open a page beside this session and annotate it").keys(Command::browser);
}

} // namespace lumvane
