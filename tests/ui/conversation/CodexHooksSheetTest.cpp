#include "ui/conversation/CodexHooksSheet.h"

#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"

namespace lumvane::test {
namespace {

TEST(CodexHooksSheet, WithNothingPendingKeepsItsEmptyBoxAndCannotApprove)
{
    AppFixture app;
    Screen screen{make<View>()};
    make<CodexHooksSheet>(app.model.local(), app.model.actions()).open(screen.window());
    ASSERT_TRUE(waitUntil([&] { return screen.find("Approve 0 Hooks"); }));
    EXPECT_FALSE(screen.get("Approve 0 Hooks")->isEnabled());
    EXPECT_TRUE(screen.get("Not Now")->isEnabled());
    // The sheet's own scroller and the box of hooks inside it.
    const QList<ScrollArea*> boxes = screen.window()->findChildren<ScrollArea*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(std::ranges::all_of(boxes, &QWidget::isVisible));
}

} // namespace
} // namespace lumvane::test
