#include "ui/kit/OwnMessage.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/SupabaseClient.h"
#include "support/StandInBackend.h"
#include "support/ui/Screen.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Text.h"

namespace lumvane::test {
namespace {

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
    const auto bubbleEnd = [&] {
        return text->parentWidget()->mapTo(screen.window(), QPoint(text->parentWidget()->width(), 0)).x();
    };
    EXPECT_EQ(bubbleEnd(), 300 - 38);

    showsSprite.set(true);
    settle();
    EXPECT_EQ(bubbleEnd(), 300 - 38);
    EXPECT_EQ(Widgets::descendants<LocalKinn>(screen.window()).size(), 1);

    backend.use();
    await(store.signIn(StandInBackend::email, StandInBackend::password));
    EXPECT_TRUE(waitUntil([&] { return Widgets::descendants<SpriteView>(screen.window()).size() == 1; }));
    EXPECT_TRUE(Widgets::descendants<LocalKinn>(screen.window()).isEmpty());
}

} // namespace
} // namespace lumvane::test
