#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class LocalSessionStore;
class UserActions;

// Says which files turning on messages changes, and offers to do it.
class ConnectMessagesCard : public View {
public:
    ConnectMessagesCard(LocalSessionStore& local, UserActions& actions);
};

} // namespace lumvane
