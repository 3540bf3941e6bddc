/*
 * Shows an ended conversation as a faded row and continues it in a new terminal on a click. The
 * click and the enabled state share one `opening` flag, so the row is disabled while its session
 * is being started. resume() is static so that a pinned row can use it with a flag of its own.
 */
#include "ui/sidebar/PastSessionRow.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

SessionRow::Content contentOf(const ToolsStore& tools, const PastSession& session, bool namesTool)
{
    // No status or colour is given, since nothing is running.
    return {
        .title = tools.title(session),
        .detail = namesTool ? CodingAgent::titleOf(session.tool) : QString(),
        .when = session.lastUsed,
        .faded = true,
    };
}

void fillMenu(Menu& menu, const SessionNeeds& needs, const PastSession& session)
{
    menu.item("Rename…", [needs, session] {
        needs.navigation.renaming = Navigation::Renaming{session.id, needs.tools.title(session)};
    });
    PinButton::addTo(menu, Pins::session(session.id));
    menu.item("Archive", [needs, session] { needs.tools.archive(session); });
}

} // namespace

// The base gets no click action; the constructor's body connects one instead, because it needs the
// `opening` flag created there.
PastSessionRow::PastSessionRow(const SessionNeeds& needs, const Value<PastSession>& session, bool namesTool, int inset)
    : SessionRow([=] { return contentOf(needs.tools, session(), namesTool); }, inset, {})
{
    const Live<bool> opening;
    connect(this, &QAbstractButton::clicked, this, [=] { resume(needs, session(), opening); });
    // Continuing needs a ready runtime, so until then the row can't be clicked.
    enabledWhen([=] { return needs.runtime.phase() == RuntimeStore::Phase::ready && !*opening; });
    help("Continue this session");
    contextMenu([=](Menu& menu) { fillMenu(menu, needs, session()); });
}

void PastSessionRow::resume(const SessionNeeds& needs, const PastSession& session, const Live<bool>& opening)
{
    startOnce(needs, session.agent(), opening);
}

} // namespace lumvane
