/*
 * Builds a form over the runtime's machine list and runs adding and removing as tasks on m_scope.
 * The fields write to m_target and m_name, which add() reads, and m_adding both relabels and locks
 * the button while a request runs. A failure of either kind of task ends up in the one error line.
 */
#include "ui/start/AddMachineSheet.h"

#include "base/Lines.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

constexpr int rowGap = 12;

} // namespace

AddMachineSheet::AddMachineSheet(RuntimeStore& runtime)
    : m_runtime(runtime)
{
    const auto machines = [this] { return m_runtime.machines(); };
    const Child fields =
        Column{
            make<Text>("How SSH reaches it: a Host from your SSH config, or user@address. "
                       "The Lumvane Runtime is installed there if it is missing.",
                       TextStyle::detail),
            make<TextField>("studio, or ada@192.168.1.20", m_target).named("SSH target"),
            make<TextField>("Name (optional)", m_name),
            make<SectionLabel>("Machines").visibleWhen([=] { return !machines().isEmpty(); }),
            make<KeyedList<RuntimeMachine>>(machines, &RuntimeMachine::id,
                                            std::bind_front(&AddMachineSheet::machineRow, this))
                .spacing(rowGap),
            make<ErrorLine>(m_error),
        }
            .spacing(rowGap);
    setForm("Add a machine", 480, fields,
            {cancelButton("Close"),
             make<Button>([this] { return *m_adding ? "Connecting" : "Add"; }, [this] { add(); })
                 .primary()
                 .byDefault()
                 .enabledWhen([this] { return canAdd(); })},
            rowGap);
}

Child AddMachineSheet::machineRow(const Live<RuntimeMachine>& machine)
{
    const auto caption = [=](std::function<QString(const RuntimeMachine&)> text) -> Text& {
        return make<Text>([=] { return text(*machine); }, TextStyle::caption).lines(1);
    };
    const auto target = [](const RuntimeMachine& shown) { return shown.target.value_or(QString()); };
    // A machine without a state gets an empty caption, as one without a target does above.
    const auto state = [](const RuntimeMachine& shown) { return shown.state ? shown.state->text() : QString(); };
    // A second press while the runtime removes it would ask for a machine that is gone.
    const Live<bool> removing;
    // The flag belongs to this row, so removing one machine leaves the buttons of the others
    // usable. It is cleared on failure too, or the machine could not be removed at a second try.
    const auto remove = [=, this] {
        if (*removing)
            return;
        removing.set(true);
        m_scope.run(
            m_runtime.removeMachine(machine->name), [removing] { removing.set(false); },
            [this, removing](const QString& failure) {
                removing.set(false);
                m_error.set(failure);
            });
    };
    return Row{make<Text>([=] { return Names::shown(machine->name); }, TextStyle::compact).medium().lines(1),
               caption(target), Spacer{}, caption(state).priority(),
               make<Button>("Remove", remove).danger().enabledWhen([removing] { return !*removing; })}
        .fillWidth();
}

bool AddMachineSheet::canAdd() const
{
    // Blank means only spaces and tabs: "  " keeps Add disabled, while " studio " passes and add()
    // sends "studio".
    return !*m_adding && !Lines::trimmedOfSpacesAndTabs(*m_target).isEmpty();
}

void AddMachineSheet::add()
{
    // The button learns of a change one turn late.
    if (!canAdd())
        return;
    m_adding.set(true);
    // Drops an earlier failure, so that it does not stand beside an attempt still under way.
    m_error.set(std::nullopt);
    m_scope.run(
        m_runtime.addMachine(Lines::trimmedOfSpacesAndTabs(*m_target), *m_name),
        [this] {
            // The fields are emptied only on success; after a failure the typed target and name
            // stay, ready to be corrected.
            m_target.set({});
            m_name.set({});
            m_adding.set(false);
        },
        [this](const QString& failure) {
            m_error.set(failure);
            m_adding.set(false);
        });
}

} // namespace lumvane
