#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A small card for something that opens elsewhere. Wrap it in a Clickable no wider than `widest`, so that only the
// card is clicked.
class CardRow : public View {
public:
    static constexpr int iconSide = 28;
    static constexpr int widest = 360;

    CardRow(const Value<QString>& title, const Value<QString>& detail, const Child& icon = {});
};

} // namespace lumvane
