#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class RuntimeStore;
class ToolsStore;

// Whether agents can see the screen and operate other programs. Both come with the runtime's access to the display,
// so there is nothing here to grant.
class PermissionRows : public View {
public:
    PermissionRows(RuntimeStore& runtime, ToolsStore& tools);

private:
    TaskScope m_scope;
};

} // namespace lumvane
