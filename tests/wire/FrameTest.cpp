/*
 * Pins the bytes of a frame on the wire and checks that the decoder rebuilds frames however the
 * bytes are split.
 */
#include "wire/FrameDecoder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lumvane::test {
namespace {

using namespace std::string_literals;

TEST(Frame, IsLittleEndianAndClampsItsNumbers)
{
    // Four bytes of number (258 is 02 01 00 00), one of kind, four of length, then the payload.
    // The s suffix keeps the zero bytes, where a plain literal would end.
    EXPECT_EQ((Frame{258, Frame::Kind::data, "hi"}.encoded()), "\x02\x01\0\0\0\x02\0\0\0hi"s);
    EXPECT_EQ(Frame::resize(1, 0, 70'000).payload, "\x01\0\xff\xff"s);
    EXPECT_EQ(Frame::resize(1, 80, 24).payload, "\x50\0\x18\0"s);
    EXPECT_EQ(Frame::credit(1, 65'536).payload, "\0\0\x01\0"s);
    EXPECT_EQ(Frame::credit(1, -5).payload, "\0\0\0\0"s);
}

TEST(FrameDecoder, GivesTheSameFramesInAnyChunking)
{
    const std::vector<Frame> frames{
        {7, Frame::Kind::close, ""}, {0xfffffffe, Frame::Kind{9}, std::string(200, '\xff')}, Frame::credit(3, 1)};
    std::string wire;
    for (const Frame& frame : frames)
        wire += frame.encoded();
    // Too short for the nine bytes before a payload, so it must stay in the buffer.
    wire += "abc";

    for (std::size_t step = 1; step <= wire.size(); ++step) {
        FrameDecoder decoder;
        std::vector<Frame> decoded;
        for (std::size_t start = 0; start < wire.size(); start += step)
            std::ranges::copy(decoder.append(wire.substr(start, step)), std::back_inserter(decoded));
        ASSERT_EQ(decoded, frames) << step;
        ASSERT_EQ(decoder.buffer(), "abc") << step;
    }
}

} // namespace
} // namespace lumvane::test
