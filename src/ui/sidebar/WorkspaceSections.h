#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The sidebar's part of the hosted workspace: its chats, agents and computers.
class WorkspaceSections : public View {
public:
    explicit WorkspaceSections(AppModel& model);

private:
    TaskScope m_scope;
};

} // namespace lumvane
