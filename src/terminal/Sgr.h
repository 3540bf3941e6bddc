#pragma once

#include "terminal/Parser.h"
#include "terminal/Style.h"

// Select Graphic Rendition: the sequence that sets colours and attributes. It leaves a style's link alone.
namespace lumvane::terminal {

void applySgr(Style& style, const Sequence& sequence);
std::string encodeSgr(const Style& style);

} // namespace lumvane::terminal
