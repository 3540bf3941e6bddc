#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

struct ClaudeSession;
class RuntimeStore;
struct RuntimeTerminal;
class ToolsStore;

// What an agent has changed in its folder, as it stood when the sheet was opened.
class ChangesSheet : public Sheet {
public:
    ChangesSheet(RuntimeStore& runtime, const ToolsStore& tools, const RuntimeTerminal& terminal);
    ChangesSheet(RuntimeStore& runtime, const ToolsStore& tools, const ClaudeSession& session);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChangesSheet(const QString& name, Task<QString> changes);

    View* m_frame;
    TaskScope m_scope;
};

} // namespace lumvane
