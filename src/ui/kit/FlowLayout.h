#pragma once

#include "ui/kit/ItemLayout.h"

namespace lumvane {

// Children at their natural size, wrapped like the words of a paragraph.
class FlowLayout : public ItemLayout {
public:
    void setLineGap(int gap);
    void centerLines();
    // Every child is `width` wide, so that a lazy list knows which of them share a line.
    void setItemWidth(int width);

    int columns(int width) const override;
    int lineGap() const override { return m_lineGap; }

protected:
    Measures measure(const Items& items) const override;
    QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const override;

private:
    int m_lineGap = 4;
    bool m_centered = false;
    int m_itemWidth = 0;
};

} // namespace lumvane
