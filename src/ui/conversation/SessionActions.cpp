/*
 * Builds the controls by which a person goes from an outside session's conversation to its
 * changes, into Lumvane, or over to its own window. A move takes two steps that share only
 * `moving`: the header button sets it, and the alert presented while it is set starts the move
 * through the starter. The callbacks look the session up when they run, so they act on its state
 * at that moment.
 */
#include "ui/conversation/SessionActions.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/sessions/SessionWindow.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {

SessionActions::SessionActions(const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                               const Value<bool>& movable, const Binding<bool>& moving)
{
    Row{
        make<HeaderButton>("Changes", HeaderIcon::changes,
                           [=, &navigation = needs.navigation] { navigation.changesIn = *session; })
            .help("What changed in its folder")
            .keys(Command::changes)
            .now([=, &runtime = needs.runtime] { return runtime.changeSummary(session->cwd.value_or("")); })
            .visibleWhen([session] { return session->cwd.has_value(); }),
        make<HeaderButton>("Move to Lumvane", HeaderIcon::move, [moving] { moving.set(true); })
            .help("Continue this conversation here, where you can type to it, interrupt it and stop it")
            .visibleWhen(movable),
    }
        .spacing(Space::stacked)
        .attachTo(this);
}

void confirmsMove(QWidget* page, const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                  const Binding<bool>& moving)
{
    const auto question = [=, &tools = needs.tools] {
        return "Move " + Names::shown(tools.title(*session)) + " to Lumvane?";
    };
    // An idle session gets only the first sentence; the one about interrupting is added while its
    // activity is `working`.
    const auto consequence = [session] {
        const bool working = session->activity() == ClaudeSession::Activity::working;
        return "It stops in " + session->whereLabel() + " and its conversation continues here."
            + (working ? " What it is doing now is interrupted." : "");
    };
    // The captures bind to the stores themselves, not to `needs`, because the alert is built after
    // this function has returned.
    presentWhile(page, moving, [=, &starter = needs.starter, &actions = needs.actions]() -> Overlay& {
        return make<Alert>(question, consequence)
            .button("Move", [=, &starter, &actions] { actions.attempt(starter.moveHere(*session)); })
            .cancel();
    });
}

void pasteInItsWindow(const SessionPageNeeds& needs, const ClaudeSession& session, const QString& text)
{
    // Copied first, so that the text is already there to paste when the window comes forward, and
    // is kept if showing it fails.
    Clipboard::copy(text);
    needs.actions.attempt(SessionWindow::showToPaste(session, needs.tools.title(session)));
}

QString leftPageNotice(const QString& title)
{
    return "The page of " + title
        + " was left before the text reached it, so the text was copied instead. Open it "
          "again, then paste.";
}

} // namespace lumvane
