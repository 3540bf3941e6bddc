#pragma once

#include "ui/kit/Stack.h"
#include "ui/kit/Value.h"

namespace lumvane {

// Minus and plus for a number in a range. `name` is for screen readers.
class Stepper : public View {
public:
    Stepper(const QString& name, const Binding<double>& number, double lowest, double highest);
};

} // namespace lumvane
