/*
 * Bytes gather in one buffer across calls; complete frames are copied off its front, and an
 * unfinished tail waits for the next chunk.
 */
#include "wire/FrameDecoder.h"

namespace lumvane {

std::vector<Frame> FrameDecoder::append(std::string_view chunk)
{
    constexpr std::size_t kindOffset = 4;
    constexpr std::size_t lengthOffset = 5;

    m_buffer += chunk;
    // A view into m_buffer, which must stay unchanged until the loop ends.
    std::string_view rest = m_buffer;
    std::vector<Frame> frames;
    while (rest.size() >= Frame::headerSize) {
        const std::size_t length = readLE<std::uint32_t>(rest, lengthOffset);
        // The loop condition keeps this subtraction from wrapping; adding headerSize to a huge
        // length could overflow a 32-bit size_t.
        if (rest.size() - Frame::headerSize < length)
            break;
        frames.push_back({readLE<std::uint32_t>(rest, 0), Frame::Kind{readLE<std::uint8_t>(rest, kindOffset)},
                          std::string(rest.substr(Frame::headerSize, length))});
        rest.remove_prefix(Frame::headerSize + length);
    }
    // A fresh buffer gives back the room that a large frame took.
    if (!frames.empty())
        std::string(rest).swap(m_buffer);
    return frames;
}

} // namespace lumvane
