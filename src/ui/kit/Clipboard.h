#pragma once

#include <QString>

// The desktop's clipboard, as plain text.
namespace lumvane::Clipboard {

void copy(const QString& text);
QString text();
// Offers selected text to the middle mouse button, where the desktop has that habit.
void offerSelection(const QString& text);
// What the middle mouse button pastes.
QString selection();

} // namespace lumvane::Clipboard
