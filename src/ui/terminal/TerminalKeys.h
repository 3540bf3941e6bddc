#pragma once

#include "terminal/Input.h"

#include <Qt>

class QKeyEvent;

// Qt's keys as a terminal's.
namespace lumvane::TerminalKeys {

terminal::Modifiers modifiers(Qt::KeyboardModifiers held);

// What the program gets for a key press; empty for nothing.
std::string encode(const QKeyEvent& event, const terminal::Modes& modes);

} // namespace lumvane::TerminalKeys
