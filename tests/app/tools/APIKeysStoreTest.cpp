#include "app/tools/APIKeysStore.h"

#include "base/Settings.h"
#include "core/cloud/APIKeys.h"
#include "support/PrivateBus.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// What a new session is started with waits for this: the labels, and the selection given up if its key is gone.
TEST(APIKeysStore, SaysWhenTheLabelsAreReadAndKeepsTheSelectionWhileTheKeyringIsAway)
{
    PrivateBus bus;
    bus.startKeyring();
    await(cloud::APIKeys::add("work", "sk-secret"));
    settings().selectedAPIKeyLabel.setValue("gone");
    {
        APIKeysStore keys;
        keys.load();
        await(keys.loaded());
        EXPECT_EQ(keys.labels(), QStringList{"work"});
        EXPECT_TRUE(keys.selected().isEmpty());
        EXPECT_EQ(await(APIKeysStore::secret("work")), "sk-secret");
    }

    settings().selectedAPIKeyLabel.setValue("work");
    bus.stopKeyring();
    APIKeysStore keys;
    keys.load();
    await(keys.loaded());
    EXPECT_TRUE(keys.labels().isEmpty());
    EXPECT_EQ(keys.selected(), "work");
}

} // namespace
} // namespace lumvane::test
