/*
 * Sets the content's bubble beside a slot for the user's figure and lets `showsSprite` drive both.
 * The slot has a fixed width, so the bubble doesn't shift when the figure comes or goes.
 */
#include "ui/art/OwnMessage.h"

#include "ui/art/MySprite.h"
#include "ui/kit/Switcher.h"
#include "ui/kit/TailBubble.h"

namespace lumvane {
namespace {

constexpr int radius = Corner::bubble;
constexpr int figureSize = 30;

} // namespace

OwnMessage::OwnMessage(cloud::CloudStore& store, const Value<bool>& showsSprite, const Child& content)
{
    View* bubble = Row{content}.fillColor(Theme::ownBubble, radius);
    showsSprite.follow(this, [bubble](bool tailed) {
        // The shape is cleared first because only the tailed case sets one; a bubble that loses
        // its figure would otherwise keep its tail.
        bubble->padding(0, 0, tailed ? TailBubble::tailWidth : 0, 0).shape(nullptr);
        if (tailed)
            bubble->shape(TailBubble{radius});
        bubble->update();
    });
    const auto figure = [&store](bool shown) -> Child { return shown ? make<MySprite>(store, figureSize) : Child(); };
    // The slot is 30 + 2 = 32 points wide, the same side that MySprite gives its face.
    Row{bubble, make<Switcher>(showsSprite, figure).fixedWidth(figureSize + MySprite::ringRoom)}
        .alignBottom()
        .spacing(Space::parts)
        .attachTo(this);
}

} // namespace lumvane
