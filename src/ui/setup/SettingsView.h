#pragma once

#include "ui/kit/Stack.h"

#include <functional>

namespace lumvane {

class ApprovalStore;
class KeepAwake;
class LocalSessionStore;
class Navigation;
class RemoteSessions;
class RuntimeStore;
class Updater;
class UserActions;
namespace cloud {
class CloudStore;
class SupabaseClient;
} // namespace cloud

// The content of the Settings window. What it starts belongs to the stores, and outlives the window.
class SettingsView : public View {
public:
    struct Needs {
        RuntimeStore& runtime;
        LocalSessionStore& local;
        cloud::CloudStore& cloud;
        cloud::SupabaseClient& backend; // the one that `cloud` talks to
        ApprovalStore& approvals;
        KeepAwake& keepAwake;
        RemoteSessions& remote;
        Updater& updater;
        Navigation& navigation;
        UserActions& actions;
        const std::function<void()>& onRaise; // brings the main window forward, for a sheet that opens there
    };

    SettingsView(const Needs& needs, const Action& openComputerTools);
};

} // namespace lumvane
