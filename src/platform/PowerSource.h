#pragma once

#include <QString>

#include <optional>

namespace lumvane {

// What the computer runs on. One that can't tell counts as plugged in.
struct PowerSource {
    bool onPower = true;
    std::optional<int> battery = {}; // percent; the battery of a mouse or headset doesn't count

    static PowerSource read();
    static PowerSource read(const QString& suppliesFolder);

    bool operator==(const PowerSource&) const = default;
};

} // namespace lumvane
