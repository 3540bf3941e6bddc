#pragma once

#include "base/TaskScope.h"
#include "ui/sidebar/SessionRow.h"

namespace lumvane {

class AppModel;
struct ClaudeSession;

// The row of a session that runs outside Lumvane.
class ClaudeSessionRow : public SessionRow {
public:
    ClaudeSessionRow(AppModel& model, const Value<ClaudeSession>& session, int inset);

private:
    void fillMenu(Menu& menu, AppModel& model, const ClaudeSession& session) const;

    TaskScope m_scope;
};

} // namespace lumvane
