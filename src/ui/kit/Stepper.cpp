/*
 * Two buttons step a bound number by one, each computing its clamped target from the number as it
 * then stands.
 */
#include "ui/kit/Stepper.h"

#include "ui/kit/Button.h"

#include <algorithm>

namespace lumvane {

Stepper::Stepper(const QString& name, const Binding<double>& number, double lowest, double highest)
{
    const auto step = [&](const QString& title, Symbol symbol, double change) -> Button& {
        // With highest 10, plus takes 9.5 to 10; there next() equals number() and the button is
        // disabled.
        const auto next = [=] { return std::clamp(number() + change, lowest, highest); };
        return make<Button>(title + name, [=] { number.set(next()); })
            .small()
            .iconOnly(Icon(symbol, 12))
            .enabledWhen([=] { return next() != number(); });
    };
    Row{step("Decrease ", Symbol::minus, -1), step("Increase ", Symbol::plus, 1)}.spacing(Space::beside).attachTo(this);
}

} // namespace lumvane
