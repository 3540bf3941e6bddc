#include "ui/art/OwnMessage.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/SupabaseClient.h"
#include "support/StandInBackend.h"
#include "support/ui/Screen.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/MySprite.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/TailBubble.h"
#include "ui/kit/Text.h"

#include <nlohmann/json.hpp>

namespace lumvane::test {
namespace {

TEST(KitTailBubble, ClampsItsCornersAndKeepsTheTipOnTheCornerOfWhatItIsInsetInto)
{
    // Gives the raw path elements, which include the control points of curves, so the tests look
    // for single points rather than compare whole lists.
    const auto points = [](const QPainterPath& path) {
        QList<QPointF> found;
        for (int i = 0; i < path.elementCount(); ++i)
            found << QPointF(path.elementAt(i));
        return found;
    };
    const QPainterPath low = TailBubble{18}(QRectF(0, 0, 100, 30));
    // A corner of 18 does not fit twice into a height of 30, so it is cut to 15, where the top
    // edge begins.
    EXPECT_EQ(points(low).first(), QPointF(15, 0));
    EXPECT_TRUE(points(low).contains(QPointF(100, 30)));
    EXPECT_FALSE(low.contains(QPointF(97, 2)));

    const QPainterPath inset = TailBubble{18}.insetBy(2)(QRectF(0, 0, 100, 30));
    EXPECT_TRUE(points(inset).contains(QPointF(98, 28)));
    // The inset leaves a height of 26, so corners end at 13, counted from the new left edge at 2.
    EXPECT_EQ(points(inset).first(), QPointF(2 + 13, 2));
}

TEST(KitOwnMessage, EndsAtOnePlaceAndTakesTheWorkspacesSpriteOnceSignedIn)
{
    StandInBackend backend;
    // Remembered from an earlier run, so signing in selects no other.
    settings().workspace.setValue("A0000000-0000-4000-8000-00000000000A");
    cloud::SupabaseClient client;
    cloud::CloudStore store(client);
    const Live<bool> showsSprite;
    Text* text = make<Text>("Hello").padding(14, 9);
    const Screen screen(Row{Spacer{}, make<OwnMessage>(store, showsSprite, text)}, {300, 100});
    // The right edge, in window coordinates, of the widget that holds the text.
    const auto bubbleEnd = [&] {
        return text->parentWidget()->mapTo(screen.window(), QPoint(text->parentWidget()->width(), 0)).x();
    };
    // The 38 pixels beside the bubble are kept free even while no sprite shows, so that turning
    // sprites on does not move the text.
    EXPECT_EQ(bubbleEnd(), 300 - 38);

    showsSprite.set(true);
    settle();
    EXPECT_EQ(bubbleEnd(), 300 - 38);
    EXPECT_EQ(Widgets::descendants<LocalKinn>(screen.window()).size(), 1);

    // The backend comes into use only here; until then the local figure has to serve.
    backend.use();
    await(store.signIn(StandInBackend::email, StandInBackend::password));
    EXPECT_TRUE(waitUntil([&] { return Widgets::descendants<SpriteView>(screen.window()).size() == 1; }));
    EXPECT_TRUE(Widgets::descendants<LocalKinn>(screen.window()).isEmpty());
}

TEST(KitMySprite, AsksForTheUsersSpriteEachTimeItIsShownWhileNoneIsKnown)
{
    StandInBackend backend;
    // Without a seed in the viewer's record, signing in leaves the sprite unknown, and there is a
    // reason to ask.
    backend.edit([](nlohmann::json& world) { world["viewer"].erase("sprite_seed"); });
    backend.use();
    settings().workspace.setValue("A0000000-0000-4000-8000-00000000000A");
    cloud::SupabaseClient client;
    cloud::CloudStore store(client);
    await(store.signIn(StandInBackend::email, StandInBackend::password));

    // The holder owns the sprite and decides whether it is visible. It is declared after the
    // store, so both are destroyed before the store is.
    QWidget holder;
    (new MySprite(store, 30))->setParent(&holder);
    settle();
    EXPECT_EQ(backend.count("town_viewer"), 0) << "not while it is out of sight";
    // The count runs on over both rounds. Hiding the holder at the end of the first makes the
    // second a fresh showing, which asks again because the first answer brought no sprite.
    for (const qsizetype times : {1, 2}) {
        holder.show();
        EXPECT_TRUE(waitUntil([&] { return backend.count("town_viewer") == times; })) << times;
        holder.hide();
    }
}

} // namespace
} // namespace lumvane::test
