/*
 * Joins a terminal view to the session that feeds it, and follows the address and the live flag it
 * is given. Each change of either moves the pane to the front of the shared list panes(), points
 * the session at the terminal and asks for the focus. viewOf() and paste() search that list, so
 * other code can reach a terminal by its address alone. While the terminal's machine is out of
 * reach, a banner shows and the view is disabled.
 */
#include "ui/terminal/TerminalPane.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Overlay.h"
#include "ui/terminal/TerminalSession.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane {
namespace {

// The one that was switched last comes first.
QList<TerminalPane*>& panes()
{
    static QList<TerminalPane*> all;
    return all;
}

// The name of the other machine on which the terminal runs, while that machine can't be reached.
std::optional<QString> unreachableMachine(const RuntimeStore& runtime, const QString& address)
{
    // Empty as well when the runtime doesn't know the terminal or its machine, or when the
    // terminal names no machine.
    const auto terminal = runtime.terminal(address);
    const auto id = terminal ? terminal->machine() : std::nullopt;
    const auto machine = id ? Lists::find(runtime.machines(), &RuntimeMachine::id, *id) : std::nullopt;
    return machine && !machine->connected() ? std::optional(Names::shown(machine->name)) : std::nullopt;
}

} // namespace

// The conditions below keep a reference to `runtime`, which has to outlive the pane. m_view is
// declared before m_session, since the session is built on it.
TerminalPane::TerminalPane(RuntimeStore& runtime, const Value<QString>& address, const Value<bool>& live)
    : m_view(make<TerminalView>(settings().terminalFontSize))
    , m_session(std::make_unique<TerminalSession>(runtime, *m_view))
{
    // What is typed then would go nowhere, so the view takes nothing until the machine is back.
    const auto outOfReach = [=, &runtime] { return unreachableMachine(runtime, address()); };
    m_view->enabledWhen([=] { return !outOfReach(); });
    Column{
        Row{make<Text>(
                [=] {
                    return outOfReach().value_or("") + " isn't connected, so this terminal takes no keys until it is.";
                },
                TextStyle::compact)
                .medium()
                .color(Theme::terminalInk),
            Spacer{}}
            .padding(Space::group, Space::parts)
            .fillColor(Theme::accent)
            .visibleWhen([=] { return outOfReach().has_value(); }),
        Row{m_view}.padding(Space::items, Space::parts, 0, 0),
    }
        .spacing(0)
        .attachTo(this);
    fillColor(Theme::terminal).setFocusProxy(m_view);
    // A disabled widget loses the focus in Qt, so it has to be given back when the machine
    // returns. The timer waits a turn, as the view may not be enabled yet, and is bound to the
    // pane, so it doesn't fire once the pane is gone.
    onChange(
        this, [=] { return outOfReach().has_value(); },
        [this](bool away) {
            if (!away)
                QTimer::singleShot(0, this, &TerminalPane::takeFocus);
        });
    onChange(
        this, [=] { return std::pair(address(), live()); },
        [this](const std::pair<QString, bool>& shown) {
            m_address = shown.first;
            // Removing first keeps the pane in the list once. The initial call finds nothing to
            // remove and so registers a new pane.
            panes().removeOne(this);
            panes().prepend(this);
            m_session->show(shown.first, shown.second);
            QTimer::singleShot(0, this, &TerminalPane::takeFocus);
        },
        Initially::call);
}

TerminalPane::~TerminalPane()
{
    // The list holds plain pointers, and viewOf() reads through them.
    panes().removeOne(this);
}

TerminalView* TerminalPane::viewOf(const QString& address)
{
    // When two panes show the same terminal, the one switched last is found.
    const auto found = std::ranges::find(panes(), address, &TerminalPane::m_address);
    return found == panes().end() ? nullptr : (*found)->m_view;
}

void TerminalPane::paste(const QString& address, const QString& text)
{
    if (TerminalView* view = viewOf(address); view && view->isEnabled()) {
        view->paste(text);
        view->setFocus();
    }
}

// Not from under a sheet: what the user types there must not reach the program.
void TerminalPane::takeFocus()
{
    if (!Overlay::topmost(this))
        m_view->setFocus();
}

} // namespace lumvane
