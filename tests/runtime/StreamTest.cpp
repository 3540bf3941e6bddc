#include "runtime/Stream.h"
#include "runtime/EventLoop.h"
#include "runtime/Files.h"
#include "runtime/LocalSocket.h"
#include "runtime/Timer.h"

#include <fcntl.h>
#include <gmock/gmock.h>

namespace lumvane::runtime {
namespace {

using namespace std::chrono_literals;

// A key that is ready beside a flood goes before the flood's next read, and the flood still arrives whole.
TEST(Stream, ServesAKeyBeforeTheNextReadOfAFlood)
{
    EventLoop loop;
    auto [floodEnd, flooding] = LocalSocket::pair();
    auto [keyEnd, typing] = LocalSocket::pair();
    auto [otherEnd, other] = LocalSocket::pair();
    ASSERT_TRUE(Files::writeAll(other.get(), "o"));
    // As much as the socket holds, which is more than one read takes.
    ::fcntl(flooding.get(), F_SETFL, O_NONBLOCK);
    std::string flood(1 << 20, 'x');
    flood.resize(static_cast<std::size_t>(std::max<ssize_t>(::write(flooding.get(), flood.data(), flood.size()), 0)));
    ASSERT_GT(flood.size(), 64U << 10);

    std::string flooded;
    int floodReads = 0;
    int readsWhenTyped = 0;
    std::optional<int> readsBeforeKey;
    const auto stopWhenDone = [&] {
        if (readsBeforeKey && flooded.size() == flood.size())
            loop.stop();
    };
    Stream key(loop, std::move(keyEnd), {.received = [&](std::string_view) {
                   readsBeforeKey = floodReads - readsWhenTyped;
                   stopWhenDone();
               }});
    Stream floodStream(loop, std::move(floodEnd), {.received = [&](std::string_view bytes) {
                           flooded += bytes;
                           ++floodReads;
                           stopWhenDone();
                       }});
    // Ready with the flood's first read, and handled after it: the key comes once the flood waits again.
    Stream otherStream(loop, std::move(otherEnd), {.received = [&](std::string_view) {
                           readsWhenTyped = floodReads;
                           Files::writeAll(typing.get(), "k");
                       }});
    Timer patience(loop);
    patience.start(10s, [&] { loop.stop(); });
    loop.run();

    EXPECT_EQ(readsBeforeKey, 0);
    EXPECT_EQ(flooded.size(), flood.size());
}

} // namespace
} // namespace lumvane::runtime
