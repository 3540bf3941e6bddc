/*
 * Shows the Codex hooks that wait for approval and approves them together. The list, the button's
 * count and whether it can be pressed are read from the local store, so the sheet follows what is
 * still pending. Approval runs as a task in the sheet's scope, and its result decides whether the
 * sheet closes.
 */
#include "ui/conversation/CodexHooksSheet.h"

#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Format.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using Pending = CodexHooks::Pending;

Child hookRow(const Live<Pending>& hook)
{
    return Column{
        make<Text>(hook.of(&Pending::event), TextStyle::compact).semibold(),
        // What is approved is read whole, as the shell reads it.
        make<Text>(hook.of(&Pending::command), TextStyle::caption).mono().literal().byWord(true).selectable(),
    }
        .spacing(Space::stacked);
}

// Tells of its own failure, because the sheet may have been closed by then.
Task<bool> approveHooks(LocalSessionStore& local, FailureHandler onFailure)
{
    // Failure becomes a result of false instead of an exception, so the caller's callback runs
    // either way and can end the working state.
    try {
        co_await local.approveCodexHooks();
        co_return true;
    } catch (const std::exception& error) {
        onFailure(describe(error));
        co_return false;
    }
}

} // namespace

CodexHooksSheet::CodexHooksSheet(LocalSessionStore& local, UserActions& actions)
{
    const auto pending = [&local] { return local.codexPending(); };
    const auto title = [=, this] {
        // While approval runs, the label drops the count, which could change as hooks leave the
        // pending list.
        return *m_working ? QString("Approving…") : "Approve " + Format::plural(pending().size(), "Hook");
    };
    setBody(Column{
        make<Text>("Approve Lumvane's Codex hooks", TextStyle::sheetTitle),
        make<Text>("Codex runs a hook only after you approve it. These let Codex list its sessions in Lumvane and pass "
                   "on messages to and from them. Each runs Lumvane's script on this computer and sends nothing over "
                   "the network. Approving here records the same approval as /hooks in Codex; you can turn any of "
                   "them off there.",
                   TextStyle::detail),
        Column{make<ScrollArea>(make<KeyedList<Pending>>(pending, &Pending::key, hookRow).spacing(Space::parts))
                   .hugsContent()
                   .maxHeight(260)}
            .padding(Space::rows)
            .card(),
        Row{Spacer{}, cancelButton("Not Now"),
            make<Button>(title, [this, &local, &actions] { approve(local, actions); })
                .primary()
                .byDefault()
                .enabledWhen([=, this] { return !*m_working && !pending().isEmpty(); })},
    }
                .spacing(Space::group)
                .padding(Space::sections)
                .fixedWidth(520));
}

void CodexHooksSheet::approve(LocalSessionStore& local, UserActions& actions)
{
    // Set before the task starts, because this is what disables the button; a second press can't
    // begin another approval meanwhile.
    m_working.set(true);
    m_scope.run(approveHooks(local, actions.noticeHandler()), [this](bool approved) {
        // Cleared on failure too, so the sheet stays open with its button usable for another try.
        m_working.set(false);
        if (approved)
            dismiss();
    });
}

} // namespace lumvane
