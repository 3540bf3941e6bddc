#pragma once

#include <QImage>
#include <QList>

// What grows and stands on the lawn wherever the rooms leave it free. The same lawn always looks the same.
namespace lumvane::Scenery {

struct Prop {
    QImage image;
    QRect place;
};

struct Plan {
    QRect lane; // empty when there is no room for the village
    QList<Prop> props; // from back to front
};

Plan plan(QSize lawn, QList<QRect> taken);

} // namespace lumvane::Scenery
