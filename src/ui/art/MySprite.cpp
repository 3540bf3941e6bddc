#include "ui/art/MySprite.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/SpriteView.h"

namespace lumvane {
namespace {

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
            delete face->findChild<QWidget*>();
            QWidget* figure = nullptr;
            if (now) {
                figure = new SpriteView(*now, "other", size);
                Widgets::setDecorative(figure);
            } else {
                figure = new LocalKinn(settings().myLocalLook, size / figureHeight);
            }
            figure->setParent(face);
            figure->move((side - figure->width()) / 2, (side - figure->height()) / 2 + (now ? 4 : 3));
            figure->show();
        },
        Initially::call);

    onChange(
        this, [&store] { return std::pair(store.signedIn(), store.workspaceID()); },
        [this, &store](const auto&) {
            m_scope.restart();
            if (store.signedIn() && !store.mySpriteSeed())
                m_scope.run(store.viewer(), [](const auto&) { });
        },
        Initially::call);
}

} // namespace lumvane
