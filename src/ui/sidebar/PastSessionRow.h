#pragma once

#include "ui/sidebar/SessionRow.h"

namespace lumvane {

struct SessionNeeds;
struct PastSession;

// The row of an ended conversation, which a click continues in a new terminal.
class PastSessionRow : public SessionRow {
public:
    PastSessionRow(const SessionNeeds& needs, const Value<PastSession>& session, bool namesTool,
                   int inset = defaultInset);

    // Continues the session, unless `opening` says that this is under way.
    static void resume(const SessionNeeds& needs, const PastSession& session, const Live<bool>& opening);

protected:
    // The first click may have moved the rows, so that the second would continue another session.
    void mouseDoubleClickEvent(QMouseEvent*) override { }
};

} // namespace lumvane
