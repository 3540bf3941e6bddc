#pragma once

#include "ui/kit/ItemLayout.h"

namespace lumvane {

// Children side by side or one above the other. Each gets its natural size; when room is short the largest give
// way first; spare room goes to those that fill, and to spacers only when none does.
class StackLayout : public ItemLayout {
public:
    enum class Align { start, center, end, baseline };

    explicit StackLayout(Qt::Orientation axis);

    // Where children lie across the axis, and where they lie along it when room is left over.
    void setCrossAlign(Align align);
    void setMainAlign(Align align);

protected:
    Measures measure(const Items& items) const override;
    QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const override;

private:
    QList<QRect> arrangeRow(const Items& items, int width, std::optional<int> height) const;
    QList<QRect> arrangeColumn(const Items& items, int width, std::optional<int> height) const;
    int gaps(const Items& items) const;
    static int baseline(const QLayoutItem* item, int height);

    Qt::Orientation m_axis;
    Align m_cross;
    Align m_main = Align::start;
};

} // namespace lumvane
