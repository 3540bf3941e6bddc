/*
 * Shows a figure on a round face inside a ring, and replaces it when the watched seed changes: a
 * `SpriteView` with a seed, a `LocalKinn` from the settings without one. A second watcher, on the
 * workspace, runs `viewer()` while someone signed in has no seed.
 */
#include "ui/kit/MySprite.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/SpriteView.h"

namespace lumvane {
namespace {

// A `size` of 48 passes 48 / 24 = 2 to `LocalKinn`.
constexpr double figureHeight = 24;

} // namespace

MySprite::MySprite(CloudStore& cloud, int size)
{
    const int side = size + ringRoom;
    View* face = make<View>().fixedSize(side, side).background(Theme::chatFace);
    // The ring covers the mask's hard edge.
    face->setMask(QRegion(1, 1, side - 2, side - 2, QRegion::Ellipse));
    Layers(face).over(make<View>().fill().rounded(Decoration::capsule).border(Theme::grass, 2)).attachTo(this);

    const auto seed = [&cloud] { return cloud.signedIn() ? cloud.mySpriteSeed() : std::nullopt; };
    onChange(this, seed, [=](const std::optional<QString>& now) {
        delete face->findChild<QWidget*>();
        QWidget* figure = nullptr;
        if (now)
            figure = new SpriteView(*now, "other", size);
        else
            figure = new LocalKinn(settings().myLocalLook, size / figureHeight);
        figure->setParent(face);
        figure->move((side - figure->width()) / 2, (side - figure->height()) / 2 + (now ? 4 : 3));
        // A child added to a parent that is already on screen stays hidden until it is shown, as
        // after a later change of seed.
        figure->show();
    }, Initially::call);

    onChange(this, [&cloud] { return cloud.workspaceID(); }, [this, &cloud](const auto&) {
        m_scope.restart();
        if (cloud.signedIn() && !cloud.mySpriteSeed())
            m_scope.run(cloud.viewer(), [](const auto&) { });
    }, Initially::call);
}

} // namespace lumvane
