#pragma once

#include "base/TaskScope.h"
#include "core/conversation/Completions.h"

#include <QProperty>

namespace lumvane {

// What the page of an outside session looks up once, off the main thread. Each is empty until it is known.
class SessionFacts {
public:
    explicit SessionFacts(const ClaudeSession& session);

    QProperty<Completions> completions;
    // The name of the application whose window it runs in.
    QProperty<std::optional<QString>> app;
    // Only a session with a terminal of its own can be moved here.
    QProperty<bool> movable;

private:
    TaskScope m_scope;
};

} // namespace lumvane
