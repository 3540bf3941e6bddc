/*
 * Finds a runtime whose newest finished sessions failed in a row, and draws a card with their
 * number, the newest error and a suggestion. failing() works from the list of sessions alone, and
 * its result feeds the card. The card then looks up that runtime's tool in the store's report, on
 * which both the advice and the buttons depend.
 */
#include "ui/cloud/FailingCard.h"

#include "base/Lists.h"
#include "base/Strings.h"
#include "core/cloud/Runtimes.h"
#include "ui/cloud/ComputerParts.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using Tool = ComputerToolsStore::Tool;

QString advice(const FailingCard::Failing& streak, const std::optional<Tool>& tool)
{
    const QString name = cloud::Runtimes::label(streak.runtime);
    // Updating is suggested only when the tool is known, has a model set and the error doesn't
    // mention a model in any letter case. An error such as "Unknown Model" leads to the other
    // text, as does a tool with no model.
    if (tool && tool->model && !streak.error.contains("model", Qt::CaseInsensitive))
        return "Updating " + name + " often fixes this. If it doesn't, open one of the sessions to read what it said.";
    return "Lumvane sends " + name
        + " no model of its own, so it uses the last one it ran with, which may be gone. Choose the model sessions "
          "here run it with.";
}

} // namespace

FailingCard::FailingCard(ComputerToolsStore& store, const Live<Failing>& streak)
{
    const auto name = [=] { return cloud::Runtimes::label(streak->runtime); };
    // May find no tool for the runtime. The card still shows the error and the advice then, but
    // IfPresent leaves the buttons out, since they need a tool to act on.
    const auto reported = [=, &store] {
        return Lists::find(store.report.answer().tools, &Tool::runtime, streak->runtime);
    };
    const auto headline = [=] {
        return "The last " + QString::number(streak->count) + ' ' + name() + " sessions failed";
    };
    const auto cures = [=, &store](Live<Tool> tool) -> Child {
        return Row{
            make<Button>([=] { return "Choose " + name() + "'s Model"; }, [=, &store] { store.openModels(*tool); })
                .primary()
                .visibleWhen(tool.of(&Tool::listsModels)),
            ComputerParts::updateButton(store, tool),
        };
    };
    Column{
        Row{make<StatusLight>(Theme::coral), make<Text>(headline, TextStyle::strong)},
        make<Text>(streak.of(&Failing::error), TextStyle::caption).mono().lines(3).selectable(),
        make<Text>([=] { return advice(*streak, reported()); }, TextStyle::compact),
        make<IfPresent<Tool>>(reported, cures),
    }
        .padding(Space::rows)
        .fillWidth()
        .card()
        .attachTo(this);
}

std::optional<FailingCard::Failing> FailingCard::failing(const QList<cloud::SessionRow>& sessions)
{
    using cloud::SessionRow;
    // Active sessions have no outcome yet and would break a streak, so they are left out. Newest
    // first is what the rest relies on: the streak is counted from the front, and runtimes are
    // tried in the order of their latest session.
    const auto finished =
        Lists::sorted(Lists::filtered(sessions, std::not_fn(&SessionRow::active)),
                      [](const SessionRow& left, const SessionRow& right) { return left.createdAt > right.createdAt; });
    QStringList runtimes = Lists::mapped(finished, &SessionRow::runtime);
    // Keeps the first occurrence of each, so the order by latest session survives.
    runtimes.removeDuplicates();
    for (const QString& runtime : std::as_const(runtimes)) {
        const auto own = Lists::filtered(finished, [&](const SessionRow& row) { return row.runtime == runtime; });
        // The position of the first session that didn't fail is the length of the streak. Two
        // failures, then a success, then another failure give 2; if all of them failed, the search
        // ends at end() and the count is the whole list.
        const qsizetype count =
            std::ranges::find_if(own, [](const SessionRow& row) { return row.status != SessionRow::Status::failed; })
            - own.begin();
        // `own` holds at least one row, because the runtime was taken from `finished`, so first()
        // is valid. A single failure, or a newest session without an error text, passes the turn
        // to the next runtime.
        if (const auto error = Strings::nonEmpty(own.first().error); error && count >= 2)
            return Failing{runtime, count, *error};
    }
    return std::nullopt;
}

} // namespace lumvane
