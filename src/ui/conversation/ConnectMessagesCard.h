#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// Says which files turning on messages changes, and offers to do it.
class ConnectMessagesCard : public View {
public:
    explicit ConnectMessagesCard(AppModel& model);
};

} // namespace lumvane
