#pragma once

#include "ui/kit/Modifiers.h"

namespace lumvane {

// The small triangle of something that folds: it points down while that is open.
class PixelChevron : public Widget<PixelChevron> {
public:
    explicit PixelChevron(const Value<bool>& open);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open = false;
};

} // namespace lumvane
