#pragma once

#include "ui/kit/ItemLayout.h"

namespace lumvane {

// The first child covers the whole area and decides its size; the others float above it, by their alignment.
class LayerLayout : public ItemLayout {
public:
    void appendFloating(QWidget* widget, Qt::Alignment alignment);

protected:
    Measures measure(const Items& items) const override;
    QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const override;

private:
    QHash<const QWidget*, Qt::Alignment> m_floating;
};

} // namespace lumvane
