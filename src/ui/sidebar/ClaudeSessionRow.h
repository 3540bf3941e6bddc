#pragma once

#include "base/TaskScope.h"
#include "ui/sidebar/SessionRow.h"

namespace lumvane {

struct SessionNeeds;
struct ClaudeSession;

// The row of a session that runs outside Lumvane.
class ClaudeSessionRow : public SessionRow {
public:
    ClaudeSessionRow(const SessionNeeds& needs, const Value<ClaudeSession>& session, int inset);

private:
    void fillMenu(Menu& menu, const SessionNeeds& needs, const ClaudeSession& session) const;

    TaskScope m_scope;
};

} // namespace lumvane
