/*
 * Encodes the scene as compact JSON with slashes escaped, which keeps a closing script tag in its
 * text from ending a script element around it.
 */
#include "app/MapScene.h"

namespace lumvane {

QString MapScene::json() const
{
    return QString::fromUtf8(Json::compact(Json::encode(*this)).replace('/', "\\/"));
}

} // namespace lumvane
