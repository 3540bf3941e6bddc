/*
 * Turns a scene into JSON text in which "</" cannot appear, while "\/" still parses as "/".
 */
#include "app/map/MapScene.h"

namespace lumvane {

QString MapScene::json() const
{
    return QString::fromUtf8(Json::compact(Json::encode(*this)).replace('/', "\\/"));
}

} // namespace lumvane
