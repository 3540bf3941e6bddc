#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class AppModel;
struct ClaudeSession;
struct RuntimeTerminal;

// What an agent has changed in its folder, as it stood when the sheet was opened.
class ChangesSheet : public Sheet {
public:
    ChangesSheet(AppModel& model, const RuntimeTerminal& terminal);
    ChangesSheet(AppModel& model, const ClaudeSession& session);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChangesSheet(const QString& name, Task<QString> changes);

    View* m_frame;
    TaskScope m_scope;
};

} // namespace lumvane
