/*
 * Toggles a key among the pins. The button takes its title as a function, while a menu item's
 * title is settled when the menu is filled.
 */
#include "ui/sidebar/PinButton.h"

namespace lumvane {
namespace {

QString titleFor(const QString& key)
{
    return Pins::keys().contains(key) ? "Unpin from Sidebar" : "Pin to Sidebar";
}

} // namespace

PinButton::PinButton(const QString& key)
    : Button([key] { return titleFor(key); }, [key] { Pins::toggle(key); })
{
}

void PinButton::addTo(Menu& menu, const QString& key)
{
    menu.item(titleFor(key), [key] { Pins::toggle(key); });
}

} // namespace lumvane
