#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

#include <functional>

namespace lumvane {

class RemoteSessions;
class RuntimeStore;
class ToolsStore;
struct FoundProject;
namespace cloud {
class CloudStore;
}

// The first run: installs the runtime by itself, and offers the coding tools, past projects and the workspace.
class WelcomeView : public View {
public:
    struct Needs {
        RuntimeStore& runtime;
        ToolsStore& tools;
        cloud::CloudStore& cloud;
        RemoteSessions& remote;
        // Imports the chosen projects and ends the first run, with the tool to start first if there is one.
        std::function<void(const QList<FoundProject>& projects, const std::optional<QString>& tool)> finish;
    };

    explicit WelcomeView(const Needs& needs);

private:
    TaskScope m_scope;
};

} // namespace lumvane
