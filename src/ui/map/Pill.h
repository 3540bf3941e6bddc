#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A label of the map: a white capsule around its content, floating above the lawn.
class Pill : public View {
public:
    // The room around the capsule in which its shadow falls.
    static constexpr QMargins reach{4, 2, 4, 6};

    explicit Pill(const Child& content);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumvane
