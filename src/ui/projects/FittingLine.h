#pragma once

#include "ui/kit/Text.h"

// A line of plain system text that stays on one line: its font shrinks as far as a floor to fit the width, and
// what still doesn't fit is cut, and shows whole in a tip.
namespace lumvane::FittingLine {

// `text` has the system face at `points`; `least` is the smallest share of that size it may shrink to.
Text& shrinking(Text& text, double points, double least);

} // namespace lumvane::FittingLine
