/*
 * Starts three independent lookups on construction and fills one property from each as its result
 * arrives, in no fixed order. A session counts as movable when its process has a tty.
 */
#include "app/sessions/SessionFacts.h"

#include "app/sessions/SessionWindow.h"
#include "platform/Processes.h"

namespace lumvane {

SessionFacts::SessionFacts(const ClaudeSession& session)
{
    m_scope.run(background([pid = session.pid] { return Processes::tty(pid).has_value(); }),
                [this](bool hasTerminal) { movable = hasTerminal; });
    m_scope.run(SessionWindow::app(session), [this](const std::optional<QString>& name) { app = name; });
    m_scope.run(background([session] { return Completions(session); }),
                [this](const Completions& found) { completions = found; });
}

} // namespace lumvane
