#pragma once

#include "ui/kit/Field.h"

#include <QLineEdit>

namespace lumvane {

// A field of one line.
class TextField : public Field<TextField, QLineEdit> {
public:
    TextField(const Value<QString>& placeholder, const Binding<QString>& text);

    // Without its frame.
    TextField& plain();
    TextField& secure();
};

} // namespace lumvane
