/*
 * Builds the status rows, card buttons and update button of a computer's blocks, and the header
 * and body of a block that shows a report. The header and the body read the same ReportState, so
 * the button and the content follow one load together. The views keep references to that state and
 * to the store, which must therefore outlive them.
 */
#include "ui/cloud/ComputerParts.h"

#include "ui/kit/Kit.h"

namespace lumvane::ComputerParts {

Stack statusLine(const Value<Color>& light, const Value<QString>& title, const Value<QString>& detail,
                 const Value<bool>& pulsing, int titleLines)
{
    // The spacer is last in the row, so whatever a caller adds to the returned Stack lands at the
    // trailing edge.
    return Row{
        make<StatusLight>(light).pulsing(pulsing),
        Column{make<Text>(title, TextStyle::strong).lines(titleLines), make<Text>(detail, TextStyle::caption).lines(1)}
            .spacing(Space::stacked),
        Spacer{},
    }
        .spacing(Space::rows)
        .alignBaseline()
        .fillWidth();
}

Clickable& cardButton(Stack line, Action action)
{
    return make<Clickable>(line.padding(Space::rows), std::move(action)).card();
}

Button& updateButton(ComputerToolsStore& store, const Live<ComputerToolsStore::Tool>& tool)
{
    // The button is disabled while the store is busy with any tool, not just this one, so updates
    // don't overlap.
    return make<Button>([=] { return "Update to " + tool->latest.value_or(QString()); },
                        [=, &store] { store.update(*tool); })
        .rigid()
        .enabledWhen([&store] { return !store.busy(); })
        .visibleWhen(tool.of(&ComputerToolsStore::Tool::outdated));
}

Child header(const QString& title, const Live<cloud::Computer>& computer, const ReportState& report, Action refresh)
{
    return Row{
        make<SectionLabel>(title),
        Spacer{},
        make<Button>([&report] { return report.loading ? "Checking" : "Refresh"; }, std::move(refresh))
            .enabledWhen([&report] { return !report.loading; })
            .visibleWhen(computer.of(&cloud::Computer::online)),
    }
        .fillWidth();
}

Child answer(const Live<cloud::Computer>& computer, const ReportState& report, const QString& subject,
             const Value<QString>& waiting, std::function<Child()> build)
{
    enum class Shown { offline, error, waiting, answer };
    // The order of the checks decides what wins: an offline computer says so even when an answer
    // or error is still held, and an error hides an answer that arrived earlier.
    const auto shown = [=, &report] {
        if (!computer->online)
            return Shown::offline;
        if (report.error.value())
            return Shown::error;
        return report.arrived ? Shown::answer : Shown::waiting;
    };
    return make<Switcher>(shown, [=, &report](Shown now) -> Child {
        if (now == Shown::answer)
            return build();
        if (now == Shown::error)
            return make<ErrorLine>(report.error);
        const QString offline = "This computer is offline. Its " + subject + " show here while lumvane up runs there.";
        return make<Text>(now == Shown::offline ? Value<QString>(offline) : waiting, TextStyle::detail);
    });
}

} // namespace lumvane::ComputerParts
