#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A small card for something that opens elsewhere. Wrap it in a Clickable.
class CardRow : public View {
public:
    static constexpr int iconSide = 28;

    CardRow(const Value<QString>& title, const Value<QString>& detail, const Child& icon = {});
};

} // namespace lumvane
