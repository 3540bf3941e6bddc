#pragma once

#include <QWidget>

// The order in which Tab walks a window: the order of reading, whatever order the controls were made in.
namespace lumvane::TabOrder {

// The controls in `root` that Tab stops at. Each container's children are read top to bottom, those side by side
// left to right, and those that overlap in the order they were made.
QList<QWidget*> controls(QWidget* root);

// Moves the focus to the next or the previous control of `root`, round from the last to the first. False when
// there is none.
bool move(QWidget* root, bool next);

// The nearest control before `control` in reading order below `root` that can take the focus, also while `control`
// itself can't; else the nearest after it; null when there is none.
QWidget* before(QWidget* root, const QWidget* control);

// Marks a control that acts at once, as one that signs in, sends or removes does: a window or sheet never starts
// with the focus on it, where the first Space would press it.
void setActsAtOnce(QWidget* control, bool acts = true);
bool actsAtOnce(const QWidget* control);

// The control that `root` starts with: the first in reading order that doesn't act at once.
QWidget* first(QWidget* root);
// Gives that control the focus. False when there is none.
bool focusFirst(QWidget* root);
// In a moment, gives the first control of `window` the focus unless a control in sight has it, as after the content
// was replaced. The focus follows the first control while the window fills in, until the user presses a key or clicks.
void focusFirstLater(QWidget* window);
// Has `window` start so at its first control whenever it is activated with the focus nowhere, where Qt would choose
// the control made first.
void startAtFirst(QWidget* window);

} // namespace lumvane::TabOrder
