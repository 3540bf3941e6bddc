/*
 * Puts a switcher for the browser panel into a side column. One condition, isOpen, drives both the
 * panel's existence and the column's visibility, and the column's width is kept in the settings.
 */
#include "ui/browser/BrowserColumn.h"

#include "base/Settings.h"
#include "ui/browser/BrowserPanel.h"
#include "ui/kit/Switcher.h"

namespace lumvane {
namespace {

constexpr int narrowest = 300;
constexpr double narrowestChosen = 320;

Binding<double> chosenWidth()
{
    // Only writing has a lower limit: a width of 305 is stored as 320, while reading returns the
    // setting as it stands.
    return {[] { return settings().browserWidth(); },
            [](double width) { settings().browserWidth.setValue(std::max(width, narrowestChosen)); }};
}

auto isOpen(BrowserStore& browser, const Value<bool>& takesNotes)
{
    // `takesNotes` is copied because the function outlives this call; the store is held by
    // reference.
    return [&browser, takesNotes] { return browser.shown.value() && takesNotes(); };
}

Child panel(BrowserStore& browser, const PageNote::Receiver& add, const Value<bool>& takesNotes)
{
    return make<Switcher>(isOpen(browser, takesNotes), [&browser, add](bool open) -> Child {
        // Closing gives no child, so the panel is built anew at the next opening.
        return open ? new BrowserPanel(browser, add) : nullptr;
    });
}

} // namespace

BrowserColumn::BrowserColumn(BrowserStore& browser, const PageNote::Receiver& add, const Value<bool>& takesNotes)
    : SideColumn(panel(browser, add, takesNotes), chosenWidth(), narrowest, QWIDGETSIZE_MAX)
{
    visibleWhen(isOpen(browser, takesNotes));
}

} // namespace lumvane
