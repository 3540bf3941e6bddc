#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumvane::crash {

// The program or a library, as loaded. Finding one takes no lock and allocates nothing.
struct Image {
    std::uintptr_t base = 0;
    std::string_view name; // empty for the program itself
    std::string_view buildID; // raw bytes; may be empty

    static std::optional<Image> holding(std::uintptr_t address);
};

} // namespace lumvane::crash
