/*
 * Builds frames and writes them as bytes: the header's channel, kind and length, then the payload.
 * `encoded` and direct callers share `appendFrame`, so there is one layout.
 */
#include "wire/Frame.h"

#include <algorithm>
#include <limits>

namespace lumvane {

namespace {

template <std::unsigned_integral T>
void appendLE(std::string& out, T value)
{
    // Lowest byte first, whatever the machine's own order: 0x1234 becomes 0x34, 0x12.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>(value >> (8 * i));
}

template <std::unsigned_integral T>
T clamped(std::int64_t value, std::int64_t least)
{
    // Clamped before narrowing: 70,000 columns become 65,535, where a bare cast would give 4,464.
    return static_cast<T>(std::clamp<std::int64_t>(value, least, std::numeric_limits<T>::max()));
}

} // namespace

Frame Frame::resize(std::uint32_t channel, std::int64_t cols, std::int64_t rows)
{
    Frame frame{channel, Kind::resize, {}};
    // 80 by 24 gives the payload 50 00 18 00 in hex.
    appendLE(frame.payload, clamped<std::uint16_t>(cols, 1));
    appendLE(frame.payload, clamped<std::uint16_t>(rows, 1));
    return frame;
}

Frame Frame::credit(std::uint32_t channel, std::int64_t bytes)
{
    Frame frame{channel, Kind::credit, {}};
    // A negative count becomes 0.
    appendLE(frame.payload, clamped<std::uint32_t>(bytes, 0));
    return frame;
}

std::string Frame::encoded() const
{
    std::string bytes;
    bytes.reserve(headerSize + payload.size());
    appendFrame(bytes, channel, kind, payload);
    return bytes;
}

void appendFrame(std::string& out, std::uint32_t channel, Frame::Kind kind, std::string_view payload)
{
    appendLE(out, channel);
    out += static_cast<char>(kind);
    appendLE(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
}

} // namespace lumvane
