#pragma once

#include "ui/kit/Button.h"

namespace lumvane {

// A pop-up menu of names, each marked as `Names::shown` marks it, after the empty name under the title `none`. `name`
// is for screen readers.
Button& namePicker(const QString& name, const Binding<QString>& chosen, const QString& none,
                   const Value<QStringList>& names);

} // namespace lumvane
