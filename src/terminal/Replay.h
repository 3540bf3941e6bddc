#pragma once

#include <string>

namespace lumvane::terminal {

class Interpreter;

// See Emulator::replay.
std::string writeReplay(const Interpreter& interpreter, int historyLines);

} // namespace lumvane::terminal
