/*
 * Adapts a session that runs outside Lumvane to the general session row: contentOf() supplies what
 * the row shows, helpOf() its tooltip, and a click shows the session in the navigation. The menu
 * is filled anew from the current session each time it is asked for, and one of its labels is
 * completed later, when the name of the app has been found.
 */
#include "ui/sidebar/ClaudeSessionRow.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/SessionWindow.h"
#include "app/tools/ToolsStore.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/StatusColor.h"
#include "ui/kit/Widgets.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionNeeds.h"

#include <QPointer>

namespace lumvane {
namespace {

SessionRow::Content contentOf(const SessionNeeds& needs, const ClaudeSession& session)
{
    // An idle session leaves the status empty here, though the help text still gives its word.
    return {
        .title = needs.tools.title(session),
        .status = session.activity() == ClaudeSession::Activity::idle ? QString() : session.statusWord(),
        .color = statusColor(session.activity()),
        .byLight = session.status == ClaudeSession::Status::busy || session.status == ClaudeSession::Status::waiting,
        .when = session.startedAt,
        .selected = needs.navigation.shows(Selection::claudeSession(session.sessionID)),
    };
}

QString helpOf(const ClaudeSession& session)
{
    // Three lines: status, tool and place, folder. Without a folder the third is empty.
    return session.statusWord() + u'\n' + session.toolName() + " in " + session.whereLabel() + u'\n'
        + Paths::abbreviatingHome(session.cwd.value_or(QString()));
}

} // namespace

ClaudeSessionRow::ClaudeSessionRow(const SessionNeeds& needs, const Value<ClaudeSession>& session, int inset)
    : SessionRow([=] { return contentOf(needs, session()); }, inset,
                 [=] { needs.navigation.show(Selection::claudeSession(session().sessionID)); })
{
    help([session] { return helpOf(session()); });
    contextMenu([=, this](Menu& menu) { fillMenu(menu, needs, session()); });
}

void ClaudeSessionRow::fillMenu(Menu& menu, const SessionNeeds& needs, const ClaudeSession& session) const
{
    // Starts with a general label, so that the menu needn't wait for the app's name.
    menu.item("Open in Its Window",
              [needs, session] { needs.actions.attempt(SessionWindow::show(session, needs.tools.title(session))); });
    // The item just added must still be the menu's last here, so nothing may be added in between.
    // The menu may be gone when the answer comes, hence the guarded pointers; with no app name the
    // first label stays.
    m_scope.run(SessionWindow::app(session),
                [shown = QPointer(&menu), item = QPointer(menu.actions().last())](const std::optional<QString>& app) {
                    if (!shown || !item || !app)
                        return;
                    item->setText(Widgets::literalLabel("Open in " + *app));
                    // The label changed after the menu was filled, so the mnemonics are assigned
                    // again for the whole menu.
                    Mnemonics::assign(shown);
                });
    // Changes are looked up in the session's folder, so without one there is no item.
    if (session.cwd)
        menu.item("Show Changes", [needs, session] { needs.navigation.changesIn = session; });
    menu.item("Relay…", [needs, session] { needs.navigation.setRelayDraft(RelayDraft{session.sessionID}); });
    menu.item("Rename…", [needs, session] {
        needs.navigation.renaming = Navigation::Renaming{session.sessionID, needs.tools.title(session)};
    });
    PinButton::addTo(menu, Pins::session(session.sessionID));
}

} // namespace lumvane
