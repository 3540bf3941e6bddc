/*
 * Opens the sheet that approves Codex hooks over a fixture's model and reads back its widgets,
 * once with nothing pending and once with a hook that a scripted codex program reports as
 * untrusted. In the second test the order counts: the folder and the program stand ready before
 * connect() runs, and the sheet opens only after the store lists the hook.
 */
#include "ui/conversation/CodexHooksSheet.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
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

// One hook waits: the button counts it, and the hook's command reads whole.
TEST(CodexHooksSheet, CountsTheHooksItApprovesAndShowsEachCommandWhole)
{
    AppFixture app;
    Files::makeFolder(inHome(".codex"));
    // The script answers the first line it reads with id 1, swallows two more and answers with id
    // 2. printf fills %s with the path of hooks.json as the shell expands it, so the hook's key is
    // that path followed by ":stop:0:0".
    scriptProgram("codex", R"sh(read -r _; echo '{"id":1}'; read -r _; read -r _
        printf '{"id":2,"result":{"data":[{"hooks":[{"key":"%s:stop:0:0","currentHash":"h1","trustStatus":"untrusted"}]}]}}\n' \
            ~/.codex/hooks.json)sh");
    LocalSessionStore& local = app.model.local();
    await(local.connect());
    ASSERT_TRUE(waitUntil([&] { return local.codexPending().size() == 1; }));
    Screen screen{make<View>()};
    make<CodexHooksSheet>(local, app.model.actions()).open(screen.window());
    ASSERT_TRUE(waitUntil([&] { return screen.find("Approve 1 Hook"); }));
    const QString command = local.codexPending().first().command;
    EXPECT_TRUE(std::ranges::any_of(Widgets::descendants<Text>(frontOf(screen.window())),
                                    [&](const Text* text) { return text->shownText() == command; }));
    saveScreenshots(screen.window(), "codex-hooks-one");
}

} // namespace
} // namespace lumvane::test
