#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// Code as it was written, under its language and a button that copies it. Long lines scroll sideways.
class CodeBlock : public View {
public:
    CodeBlock(const Value<QString>& language, const Value<QString>& code);
};

} // namespace lumvane
