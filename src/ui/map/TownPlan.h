#pragma once

#include "app/map/MapScene.h"

#include <QRgb>

// Who stands where on the native map, and what its labels say.
namespace lumvane::TownPlan {

// How many people are in some state: "2 need you".
struct Count {
    QString icon;
    QString label;
    QRgb color = 0;

    bool operator==(const Count&) const = default;
};

struct Room {
    QString id;
    QString title;
    QRgb accent = 0;
    Count note; // without a label when there is nothing to say
    QList<MapScene::Session> sessions;
    bool lounge = false;

    bool operator==(const Room&) const = default;
};

// Those who need the user, work and are offline, where there are any.
QList<Count> counts(const QList<MapScene::Session>& people);

// The rooms in which somebody is at work, then the Lounge with the idle and the roomless. Nobody who is off.
QList<Room> rooms(const MapScene& scene);

// The person's name, state and task.
QString help(const MapScene::Session& person);

} // namespace lumvane::TownPlan
