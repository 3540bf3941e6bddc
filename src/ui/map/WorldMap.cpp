#include "ui/map/WorldMap.h"

#include "app/AppModel.h"
#include "app/MapStore.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapView.h"
#include "ui/map/SceneBuilder.h"

namespace lumvane {
namespace {

Child nativeMap(AppModel& model, const Live<MapScene>& scene)
{
    return make<MapView>(scene, [&model](const QString& href) { model.open(href); }, [&model] { model.newSession(); });
}

} // namespace

WorldMap::WorldMap(AppModel& model)
{
    const Live<MapScene> scene;
    watch(this, [=, &model] {
        launch(model.map().findProjects());
        scene.set(SceneBuilder::build(model));
    });
    title("Map");
    body(nativeMap(model, scene));
}

} // namespace lumvane
