#include "ui/map/WorldMap.h"

#include "app/AppModel.h"
#include "app/MapStore.h"
#include "core/cloud/Config.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapPage.h"
#include "ui/map/MapView.h"
#include "ui/map/SceneBuilder.h"

namespace lumvane {
namespace {

Child nativeMap(AppModel& model, const Live<MapScene>& scene)
{
    return make<MapView>(scene, [&model](const QString& href) { model.open(href); }, [&model] { model.newSession(); });
}

Child loading()
{
    return Column{make<Spinner>(), make<Text>("Loading the map").pixel().fontSize(10).muted()}
        .spacing(10)
        .alignCenter()
        .alignMiddle()
        .fill()
        .fillColor(Theme::night);
}

// The web view stays beneath whatever covers it: a hidden page draws no frames, and might never get ready.
Child siteMap(AppModel& model, const Live<MapScene>& scene)
{
    MapPage& page = MapPage::of(model.map());
    page.open = [&model](const QString& path) { model.open(path); };
    page.answer = std::bind_front(&MapStore::answer, &model.map());

    QWidget* place = page.makePlace();
    watch(place, [=, &page] {
        place->setEnabled(page.ready());
        page.setScene(scene->json());
    });
    page.load();

    const auto cover = [=, &model](bool failed) { return failed ? nativeMap(model, scene) : loading(); };
    return Layers(place)
        .over(make<Switcher>([&page] { return page.failed(); }, cover).fill().visibleWhen([&page] {
            return !page.ready();
        }))
        .fillColor(Theme::night);
}

} // namespace

WorldMap::WorldMap(AppModel& model)
{
    const Live<MapScene> scene;
    // The model looks up the agents' projects as they start; each answer builds the scene anew.
    watch(this, [=, &model] { scene.set(SceneBuilder::build(model)); });
    // The window makes its first page before it knows whether to start here. The site's page, and the engine that it
    // takes, wait for the map to be seen.
    const Live<bool> seen(model.map().page != nullptr);
    Widgets::onEvent(this, [=](QEvent* event) {
        if (event->type() == QEvent::Show)
            seen.set(true);
        return false;
    });
    title("Map");
    const auto shown = [=] {
        const QUrl site = cloud::Config::siteURL();
        return std::pair(site, !site.isEmpty() && *seen);
    };
    body(make<Switcher>(shown, [=, &model](const std::pair<QUrl, bool>& now) {
        const auto& [site, seenYet] = now;
        if (site.isEmpty())
            return nativeMap(model, scene);
        return seenYet ? siteMap(model, scene) : loading();
    }));
}

} // namespace lumvane
