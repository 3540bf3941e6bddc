#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A small light and a word or number in its colour.
class Count : public View {
public:
    Count(const Value<QString>& text, const Value<Color>& color);
};

} // namespace lumvane
