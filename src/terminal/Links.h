#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace lumvane::terminal {

// The addresses of the newest hyperlinks, by the id that cells hold. An older id leads nowhere.
class Links {
public:
    // 0 for an empty or overlong address.
    std::uint32_t add(std::string_view address);
    std::string_view address(std::uint32_t id) const;

private:
    std::deque<std::string> m_addresses;
    std::uint32_t m_firstId = 1;
};

} // namespace lumvane::terminal
