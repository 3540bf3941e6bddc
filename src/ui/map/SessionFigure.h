#pragma once

#include "app/map/MapScene.h"
#include "ui/kit/Clickable.h"

namespace lumvane {

// A person on the map, as a button: the mark of its state, its sprite and its name tag.
class SessionFigure : public Clickable {
public:
    using Open = std::function<void(const QString& href)>;

    SessionFigure(const Live<MapScene::Session>& person, double scale, const Open& open);
};

} // namespace lumvane
