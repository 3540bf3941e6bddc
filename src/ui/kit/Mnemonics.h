#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// The underlined letters of menu titles, by which Alt and a letter open a menu of the bar and a letter chooses an item
// of an open menu. A title holding text from outside is made with `Widgets::literalLabel` first, so that its own "&"
// stays one.
namespace lumvane::Mnemonics {

// Gives every title of a menu or a menu bar, and of their submenus, that has no letter of its own one, the first letter
// of a word where it can. No two share a letter unless the titles hold too few letters for that. Titles that have one
// keep it, so call this once the menu is full.
void assign(QWidget* menuOrBar);
// Keeps a title that can't be chosen, such as a line that only informs, without a letter.
void leaveOut(QAction* action);
// Assigns them again each time the menu opens, so that a title that changes gets one again.
void keep(QMenu* menu);
// The title as it reads: "&&" is "&", and a single "&" only marks the next letter.
QString stripped(const QString& label);

} // namespace lumvane::Mnemonics
