#pragma once

#include "app/cloud/Joined.h"
#include "base/Task.h"

namespace lumvane {

class RuntimeStore;
namespace cloud {
class CloudStore;
}

// Adds an agent to the workspace and hands it its setup prompt.
namespace AgentConnect {

// Puts text on the clipboard.
using Copy = std::function<void(const QString&)>;

// Fails only when the agent could not be created.
Task<Joined> add(cloud::CloudStore& cloud, RuntimeStore& runtime, cloud::ConnectApp app, Copy copy);

// For a kind that has no tool here: copies the prompt, and opens the app when it has a link.
Task<Delivery> open(cloud::ConnectApp app, QString prompt, Copy copy);

} // namespace AgentConnect
} // namespace lumvane
