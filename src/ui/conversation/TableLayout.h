#pragma once

#include "ui/kit/ItemLayout.h"

namespace lumvane {

// Cells, row by row, in columns as wide as their widest cell. When room is short the widest columns wrap, down to the
// size hint.
class TableLayout : public ItemLayout {
public:
    // How each column's cells lie in it.
    explicit TableLayout(QList<Qt::Alignment> columns);

    // Where each row but the last ends, and how wide the columns are together.
    QList<QLine> rules() const;

protected:
    Measures measure(const Items& items) const override;
    QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const override;

private:
    QList<int> widths(const Items& items, int room) const;
    int total(const QList<int>& widths) const;

    QList<Qt::Alignment> m_columns;
};

} // namespace lumvane
