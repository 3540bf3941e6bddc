#include "ui/art/SpriteView.h"

#include "app/cloud/SpriteStore.h"

namespace lumvane {
namespace {

// One size for every view, so that a sprite has one address.
constexpr int requestedSize = 96;

} // namespace

SpriteView::SpriteView(const Value<QString>& seed, const Value<QString>& runtime, double size)
    : PixelView({size, size})
{
    // The picture of somebody, unlike the figures drawn here.
    Widgets::setDecorative(this, false);
    onChange(
        this, [=] { return std::pair(seed(), runtime()); },
        [this](const auto& now) { setSprite(now.first, now.second); }, Initially::call);
}

void SpriteView::setSprite(const QString& seed, const QString& runtime)
{
    m_seed = seed;
    m_runtime = runtime;
    m_image = {};
    m_scope.restart();
    update();
    if (isVisible())
        load();
}

// Asked afresh each time the view comes into sight; until the answer, the square holds its place.
void SpriteView::load()
{
    m_image = {};
    update();
    m_scope.restart();
    m_scope.run(SpriteStore::fetched(m_seed, m_runtime, requestedSize, m_scope.token()), [this](const QImage& image) {
        m_image = image;
        update();
    });
}

void SpriteView::showEvent(QShowEvent*)
{
    load();
}

void SpriteView::paint(QPainter& painter, const QRectF& frame)
{
    QRectF fitted = frame;
    if (!m_image.isNull()) {
        fitted.setSize(QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio));
        fitted.moveCenter(frame.center());
    }
    paintPerson(painter, m_image, fitted);
}

} // namespace lumvane
