#pragma once

#include "platform/Processes.h"

#include <functional>

// Who keeps the computer working with its lid closed. The holder of the lid's Inhibitor writes its process id into the
// marker, for other copies of the application and the command-line tool to see.
namespace lumvane::LidSwitch {

struct Holder {
    enum class Kind { other, nobody, me, stale };

    Kind kind = Kind::nobody;
    Processes::Pid pid = 0; // of the other

    bool operator==(const Holder&) const = default;
};

QString marker();
bool alive(Processes::Pid pid);

// By the marker as it is now.
Holder holder();
Holder holder(const std::optional<QString>& markerText, Processes::Pid me,
              const std::function<bool(Processes::Pid)>& isAlive = alive);

} // namespace lumvane::LidSwitch
