#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// One row of a tree, with its stretch of the vertical line and the stub that leads to its card.
class Fork : public View {
public:
    // The stub meets a card of this height at its middle.
    static constexpr int cardHeight = 56;

    struct Shape {
        int trunk; // from the left edge to the vertical line
        int reach; // from the left edge to the content
        int gap; // below every row but the last
    };

    // The line of a `first` row comes from the left, and not from above; that of the `last` ends at its stub.
    Fork(const Child& content, Shape shape, const Value<bool>& first, const Value<bool>& last);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
    bool m_first = false;
    bool m_last = false;
};

} // namespace lumvane
