#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class RuntimeStore;
namespace cloud {
class CloudStore;
}

// The foot of the sidebar: the menu of workspaces, or the ways to sign in.
class AccountBar : public View {
public:
    AccountBar(cloud::CloudStore& cloud, const RuntimeStore& runtime);
};

} // namespace lumvane
