#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A letter or two on a square, standing in for a picture.
class LetterBadge : public View {
public:
    // `points` is the size asked of the pixel font.
    LetterBadge(const Value<QString>& letters, int side, const Value<bool>& lit = true, double points = 10);

    static QString initial(const QString& name);
};

} // namespace lumvane
