#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

struct CodingAgent;

// A coding tool's person. With a site set it is the site's drawing of the tool, else our own person for it; every page
// that lines the tools up asks here, so that a tool looks the same on each of them.
namespace ToolFigure {

// Head and shoulders, or the site's drawing, in a square of `side`.
Child tile(const CodingAgent& agent, double side);

} // namespace ToolFigure

} // namespace lumvane
