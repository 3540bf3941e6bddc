#pragma once

#include "ui/kit/ItemLayout.h"

namespace lumvane {

// Children in as many equal columns as fit. Those of one line are equally tall.
class GridLayout : public ItemLayout {
public:
    GridLayout(int narrowestColumn, int mostColumns);

    int columns(int width) const override;
    // Each cell keeps its own height at the top of its row, rather than taking the row's.
    void keepOwnHeights() { m_ownHeights = true; }
    void setNarrowestColumn(int width) { m_narrowestColumn = std::max(width, 1); }

protected:
    Measures measure(const Items& items) const override;
    QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const override;

private:
    int m_narrowestColumn;
    int m_mostColumns;
    bool m_ownHeights = false;
};

} // namespace lumvane
