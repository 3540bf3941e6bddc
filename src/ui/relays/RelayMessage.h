#pragma once

#include "base/TaskScope.h"
#include "core/hooks/Messages.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class LocalSessionStore;

// One relayed message with the pictures that it names. While it waits for its reader it can be taken back.
class RelayMessage : public View {
public:
    // It is `mine` when it came from the relay's sending end.
    RelayMessage(LocalSessionStore& local, const Messages::Message& message, bool mine, const Value<QString>& sender);

private:
    TaskScope m_finding;
};

} // namespace lumvane
