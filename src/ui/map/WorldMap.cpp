#include "ui/map/WorldMap.h"

#include "app/map/MapStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "core/cloud/Config.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapPage.h"
#include "ui/map/MapView.h"
#include "ui/web/WebEngine.h"

namespace lumvane {
namespace {

Child nativeMap(Navigation& navigation, SessionStarter& starter, const Live<MapScene>& scene)
{
    return make<MapView>(
        scene, [&navigation](const QString& href) { navigation.open(href); }, [&starter] { starter.newSession(); });
}

Child loading()
{
    return Column{make<Spinner>(), make<Text>("Loading the map", TextStyle::badge).muted()}
        .spacing(Space::rows)
        .alignCenter()
        .alignMiddle()
        .fill()
        .fillColor(Theme::night);
}

// The web view stays beneath whatever covers it: a hidden page draws no frames, and might never get ready.
Child siteMap(MapStore& map, Navigation& navigation, SessionStarter& starter, const Live<MapScene>& scene)
{
    MapPage& page = MapPage::of(map);
    page.open = [&navigation](const QString& path) { navigation.open(path); };
    page.answer = std::bind_front(&MapStore::answer, &map);

    QWidget* place = page.makePlace();
    watch(place, [=, &page] {
        place->setEnabled(page.ready());
        page.setScene(scene->json());
    });
    page.load();

    const auto cover = [=, &navigation, &starter](bool failed) {
        return failed ? nativeMap(navigation, starter, scene) : loading();
    };
    return Layers(place)
        .over(make<Switcher>([&page] { return page.failed(); }, cover).fill().visibleWhen([&page] {
            return !page.ready();
        }))
        .fillColor(Theme::night);
}

} // namespace

WorldMap::WorldMap(const SceneBuilder::Needs& stores, Navigation& navigation, SessionStarter& starter)
{
    const Live<MapScene> scene;
    // The map's store looks up the agents' projects as they start; each answer builds the scene anew.
    watch(this, [=] { scene.set(SceneBuilder::build(stores)); });
    // The window makes its first page before it knows whether to start here. The site's page, and the engine that it
    // takes, wait for the map to be seen.
    const Live<bool> seen(stores.map.page != nullptr);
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
    body(make<Switcher>(shown, [=, &navigation, &starter](const std::pair<QUrl, bool>& now) {
        const auto& [site, seenYet] = now;
        // The map of this computer alone needs no page.
        if (site.isEmpty() || WebEngine::unavailable())
            return nativeMap(navigation, starter, scene);
        return seenYet ? siteMap(stores.map, navigation, starter, scene) : loading();
    }));
}

} // namespace lumvane
