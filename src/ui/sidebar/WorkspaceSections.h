#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class Navigation;
namespace cloud {
class CloudStore;
}

// The sidebar's part of the hosted workspace: its chats, agents and computers.
class WorkspaceSections : public View {
public:
    WorkspaceSections(cloud::CloudStore& cloud, Navigation& navigation);
};

} // namespace lumvane
