#pragma once

#include "core/cloud/ConnectApp.h"
#include "core/cloud/CreatedAgent.h"

namespace lumvane {

// How a setup prompt reached its agent.
struct Delivery {
    enum class Kind {
        started, // typed into a new terminal here
        failed, // that terminal didn't start
        prefilled, // inside a link that was opened
        pasted, // left on the clipboard
    };

    Kind kind = Kind::pasted;
    QString address = {}; // of the terminal that started
    QString failure = {};
    bool opened = false; // the app to paste it into

    bool operator==(const Delivery&) const = default;
};

// An agent that was just added to the workspace.
struct Joined {
    cloud::ConnectApp app;
    cloud::CreatedAgent created;
    Delivery delivery;

    bool operator==(const Joined&) const = default;
};

} // namespace lumvane
