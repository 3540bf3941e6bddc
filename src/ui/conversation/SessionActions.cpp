#include "ui/conversation/SessionActions.h"

#include "app/AppModel.h"
#include "app/SessionWindow.h"
#include "app/ToolsStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {

SessionActions::SessionActions(AppModel& model, const Live<ClaudeSession>& session, const Value<bool>& movable,
                               const Binding<bool>& moving)
{
    Row{
        make<HeaderButton>("Changes", HeaderIcon::changes, [=, &model] { model.changesIn = *session; })
            .help("What changed in its folder")
            .keys(Command::changes)
            .now([=, &model] { return model.runtime().changeSummary(session->cwd.value_or("")); })
            .visibleWhen([session] { return session->cwd.has_value(); }),
        make<HeaderButton>("Move to Lumvane", HeaderIcon::move, [moving] { moving.set(true); })
            .help("Continue this conversation here, where you can type to it, interrupt it and stop it")
            .visibleWhen(movable),
    }
        .spacing(2)
        .attachTo(this);
}

void confirmsMove(QWidget* page, AppModel& model, const Live<ClaudeSession>& session, const Binding<bool>& moving)
{
    const auto question = [=, &model] { return "Move " + model.tools().title(*session) + " to Lumvane?"; };
    const auto consequence = [session] {
        const bool working = session->activity() == ClaudeSession::Activity::working;
        return "It stops in " + session->whereLabel() + " and its conversation continues here."
            + (working ? " What it is doing now is interrupted." : "");
    };
    presentWhile(page, moving, [=, &model]() -> Overlay& {
        return make<Alert>(question, consequence)
            .button("Move", [=, &model] { model.attempt(model.moveHere(*session)); })
            .cancel();
    });
}

void pasteInItsWindow(AppModel& model, const ClaudeSession& session, const QString& text)
{
    Clipboard::copy(text);
    model.attempt(SessionWindow::showToPaste(session, model.tools().title(session)));
}

} // namespace lumvane
