#pragma once

#include "ui/kit/Stack.h"
#include "ui/map/Scenery.h"

namespace lumvane {

// The ground of the map: grass behind its content, with scenery around the rooms, labels and buttons in that.
class Lawn : public View {
public:
    explicit Lawn(const Child& content);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Notes where the rooms, labels and buttons lie. True when that has changed, and the scenery with it.
    bool survey();

    std::optional<Scenery::Plan> m_scenery;
    // What the scenery is planned for. Planting is costly, and most layouts move none of it.
    QSize m_plannedSize;
    QList<QRect> m_places;
    QRegion m_covered; // by the rooms, where everything that moves is
};

} // namespace lumvane
