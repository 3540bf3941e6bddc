#include "ui/sidebar/PastSessionRow.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "ui/sidebar/PinButton.h"

namespace lumvane {
namespace {

SessionRow::Content contentOf(const ToolsStore& tools, const PastSession& session, bool namesTool)
{
    return {
        .title = tools.title(session),
        .detail = namesTool ? CodingAgent::titleOf(session.tool) : QString(),
        .when = session.lastUsed,
        .faded = true,
    };
}

void fillMenu(Menu& menu, AppModel& model, const PastSession& session)
{
    menu.item("Rename…",
              [&model, session] { model.renaming = AppModel::Renaming{session.id, model.tools().title(session)}; });
    PinButton::addTo(menu, Pins::session(session.id));
    menu.item("Archive", [&model, session] { model.tools().archive(session); });
}

Task<> startOnce(AppModel& model, NewAgent agent, Live<bool> opening)
{
    opening.set(true);
    const auto done = qScopeGuard([&] { opening.set(false); });
    co_await model.startAgent(agent);
}

} // namespace

PastSessionRow::PastSessionRow(AppModel& model, const Value<PastSession>& session, bool namesTool, int inset)
    : SessionRow([=, &model] { return contentOf(model.tools(), session(), namesTool); }, inset, {})
{
    const Live<bool> opening;
    connect(this, &QAbstractButton::clicked, this, [=, &model] { resume(model, session(), opening); });
    enabledWhen([=, &model] { return model.runtime().phase() == RuntimeStore::Phase::ready && !*opening; });
    help("Continue this session");
    contextMenu([=, &model](Menu& menu) { fillMenu(menu, model, session()); });
}

void PastSessionRow::resume(AppModel& model, const PastSession& session, const Live<bool>& opening)
{
    if (!*opening)
        model.attempt(startOnce(model, session.agent(), opening));
}

} // namespace lumvane
