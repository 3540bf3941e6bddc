#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class TableLayout;

// The cells of a table, with a hairline between its rows.
class TableBlock : public View {
public:
    explicit TableBlock(const QList<Qt::Alignment>& columns);

    // Row by row.
    void addCell(QWidget* cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableLayout* m_layout;
};

} // namespace lumvane
