#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumvane::crash {

// JSON put together without allocating, as a signal handler must. What doesn't fit is dropped.
class ReportText {
public:
    ReportText& raw(std::string_view text);
    ReportText& quoted(std::string_view text);
    ReportText& number(std::uint64_t value, int base = 10);
    ReportText& hex(std::string_view bytes);

    std::string_view view() const { return {m_bytes.data(), m_size}; }
    const char* terminated() const { return m_bytes.data(); }

private:
    std::array<char, 64 * 1024> m_bytes{};
    std::size_t m_size = 0;
};

} // namespace lumvane::crash
