/*
 * Shows one figure in a round, masked face and swaps it as the sign-in state or the store's seed
 * changes: a SpriteView with a seed, a LocalKinn without. Separately, it runs the store's viewer
 * task while it is visible, signed in and has no seed. The result of that task is ignored, because
 * the figure follows the store.
 */
#include "ui/art/MySprite.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/SpriteView.h"

namespace lumvane {
namespace {

// Divides the wanted size to get a scale: a size of 30 gives 30 / 24 = 1.25.
constexpr double figureHeight = 24;

} // namespace

MySprite::MySprite(cloud::CloudStore& store, int size)
{
    Widgets::setDecorative(this);
    const int side = size + ringRoom;
    View* face = make<View>().fixedSize(side, side).fillColor(Theme::chatFace);
    // The ring covers the mask's hard edge.
    face->setMask(QRegion(1, 1, side - 2, side - 2, QRegion::Ellipse));
    Layers(face).over(make<View>().fill().rounded(Decoration::capsule).border(Theme::grass, 2)).attachTo(this);

    const auto seed = [&store] { return store.signedIn() ? store.mySpriteSeed() : std::nullopt; };
    onChange(
        this, seed,
        [=](const std::optional<QString>& now) {
            // On the first call there is no child, and deleting null does nothing.
            delete face->findChild<QWidget*>();
            QWidget* figure = nullptr;
            if (now) {
                figure = new SpriteView(*now, "other", size);
                Widgets::setDecorative(figure);
            } else {
                figure = new LocalKinn(settings().myLocalLook, size / figureHeight);
            }
            figure->setParent(face);
            // Centred, then moved down a little: at size 30 the side is 32, so a SpriteView lands
            // at (1, 5).
            figure->move((side - figure->width()) / 2, (side - figure->height()) / 2 + (now ? 4 : 3));
            // A child that joins a parent already on screen stays hidden until it is shown itself.
            figure->show();
        },
        Initially::call);

    // While it is in sight, and again each time it comes into sight, until the store knows the seed.
    const auto ask = [this, &store] {
        m_scope.restart();
        if (isVisible() && store.signedIn() && !store.mySpriteSeed())
            m_scope.run(store.viewer(), [](const auto&) { });
    };
    onChange(
        this, [&store] { return std::pair(store.signedIn(), store.workspaceID()); }, [ask](const auto&) { ask(); });
    Widgets::onEvent(this, [this, ask](QEvent* event) {
        if (event->type() == QEvent::Show)
            ask();
        else if (event->type() == QEvent::Hide)
            m_scope.restart();
        return false;
    });
}

} // namespace lumvane
