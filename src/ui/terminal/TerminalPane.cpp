#include "ui/terminal/TerminalPane.h"

#include "base/Settings.h"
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

} // namespace

TerminalPane::TerminalPane(RuntimeStore& runtime, const Value<QString>& address, const Value<bool>& live)
    : m_view(make<TerminalView>(settings().terminalFontSize))
    , m_session(std::make_unique<TerminalSession>(runtime, *m_view))
{
    Row{m_view}.padding(8, 6, 0, 0).attachTo(this);
    background(Theme::terminal).setFocusProxy(m_view);
    onChange(
        this, [=] { return std::pair(address(), live()); },
        [this](const std::pair<QString, bool>& shown) {
            m_address = shown.first;
            panes().removeOne(this);
            panes().prepend(this);
            m_session->show(shown.first, shown.second);
            QTimer::singleShot(0, this, &TerminalPane::takeFocus);
        },
        Initially::call);
}

TerminalPane::~TerminalPane()
{
    panes().removeOne(this);
}

TerminalView* TerminalPane::viewOf(const QString& address)
{
    const auto found = std::ranges::find(panes(), address, &TerminalPane::m_address);
    return found == panes().end() ? nullptr : (*found)->m_view;
}

void TerminalPane::paste(const QString& address, const QString& text)
{
    if (TerminalView* view = viewOf(address)) {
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
