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

} // namespace lumvane::TabOrder
