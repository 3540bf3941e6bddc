#pragma once

#include <QList>
#include <QString>

#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// The underlined letters of menu titles and of the buttons of sheets, by which Alt and a letter open a menu of the bar,
// a letter chooses an item of an open menu, and Alt and a letter press a button of the sheet in front. A title holding
// text from outside is made with `Widgets::literalLabel` first, so that its own "&" stays one.
namespace lumvane::Mnemonics {

// Gives every title of a menu or a menu bar, and of their submenus, that has no letter of its own one, the first letter
// of a word where it can. No two share a letter unless the titles hold too few letters for that. Titles that have one
// keep it, so call this once the menu is full.
void assign(QWidget* menuOrBar);
// The letters of titles shown together, such as a sheet's buttons, chosen as those of a menu but never shared, and
// the first title keeps the first letter of its first word: for each title the index of its letter, or none.
QList<std::optional<qsizetype>> letters(const QStringList& titles);
// Whether the key is Alt and the letter at `at` of `title`.
bool isLetterKey(const QKeyEvent* event, const QString& title, qsizetype at);
// The title with the letter at `mark` marked, and every "&" of its own kept one.
QString marked(const QString& plain, qsizetype mark);
// Keeps a title that can't be chosen, such as a line that only informs, without a letter.
void leaveOut(QAction* action);
// Assigns them again each time the menu opens, so that a title that changes gets one again.
void keep(QMenu* menu);
// The title as it reads: "&&" is "&", and a single "&" only marks the next letter.
QString stripped(const QString& label);

} // namespace lumvane::Mnemonics
