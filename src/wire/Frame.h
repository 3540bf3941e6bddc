#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumvane {

/// One unit of the conversation between the application and the runtime. Channel 0 carries JSON-RPC; the events and
/// every attached terminal have a channel of their own.
struct Frame {
    /// A decoded frame may hold a value that none of these names.
    enum class Kind : std::uint8_t { data, credit, close, resize, focus, facts, automaticInput };

    /// Channel (4 bytes), kind (1) and payload length (4), little-endian.
    static constexpr std::size_t headerSize = 9;

    std::uint32_t channel = 0;
    Kind kind = Kind::data;
    std::string payload;

    /// Columns and rows are clamped to 1...65,535.
    static Frame resize(std::uint32_t channel, std::int64_t cols, std::int64_t rows);
    static Frame credit(std::uint32_t channel, std::int64_t bytes);

    std::string encoded() const;

    bool operator==(const Frame&) const = default;
};

/// Appends a frame's wire bytes to `out` without making a Frame of them first.
void appendFrame(std::string& out, std::uint32_t channel, Frame::Kind kind, std::string_view payload);

/// The little-endian value at `position`, which must leave room for all of it.
template <std::unsigned_integral T>
T readLE(std::string_view bytes, std::size_t position)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(T{static_cast<std::uint8_t>(bytes[position + i])} << (8 * i));
    return value;
}

} // namespace lumvane
