#include "ui/sidebar/ClaudeSessionRow.h"

#include "app/AppModel.h"
#include "app/SessionWindow.h"
#include "app/ToolsStore.h"
#include "base/Paths.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/StatusColor.h"
#include "ui/kit/Widgets.h"
#include "ui/sidebar/PinButton.h"

#include <QPointer>

namespace lumvane {
namespace {

SessionRow::Content contentOf(const AppModel& model, const ClaudeSession& session)
{
    return {
        .title = model.tools().title(session),
        .status = session.activity() == ClaudeSession::Activity::idle ? QString() : session.statusWord(),
        .color = statusColor(session.activity()),
        .when = session.startedAt,
        .selected = model.shows(Selection::claudeSession(session.sessionID)),
    };
}

QString helpOf(const ClaudeSession& session)
{
    return session.statusWord() + u'\n' + session.toolName() + " in " + session.whereLabel() + u'\n'
        + Paths::abbreviatingHome(session.cwd.value_or(QString()));
}

} // namespace

ClaudeSessionRow::ClaudeSessionRow(AppModel& model, const Value<ClaudeSession>& session, int inset)
    : SessionRow([=, &model] { return contentOf(model, session()); }, inset,
                 [=, &model] { model.show(Selection::claudeSession(session().sessionID)); })
{
    help([session] { return helpOf(session()); });
    contextMenu([=, this, &model](Menu& menu) { fillMenu(menu, model, session()); });
}

void ClaudeSessionRow::fillMenu(Menu& menu, AppModel& model, const ClaudeSession& session) const
{
    menu.item("Open in Its Window",
              [&model, session] { model.attempt(SessionWindow::show(session, model.tools().title(session))); });
    m_scope.run(SessionWindow::app(session),
                [shown = QPointer(&menu), item = QPointer(menu.actions().last())](const std::optional<QString>& app) {
                    if (!shown || !item || !app)
                        return;
                    item->setText(Widgets::literalLabel("Open in " + *app));
                    Mnemonics::assign(shown);
                });
    if (session.cwd)
        menu.item("Show Changes", [&model, session] { model.changesIn = session; });
    menu.item("Relay…", [&model, session] { model.setRelayDraft(RelayDraft{session.sessionID}); });
    menu.item("Rename…", [&model, session] {
        model.renaming = AppModel::Renaming{session.sessionID, model.tools().title(session)};
    });
    PinButton::addTo(menu, Pins::session(session.sessionID));
}

} // namespace lumvane
