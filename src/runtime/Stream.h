#pragma once

#include "runtime/Descriptor.h"

#include <functional>
#include <memory>
#include <string_view>

namespace lumvane::runtime {

class EventLoop;

/// Reads and writes a descriptor without ever waiting. A handler may destroy the stream, and none is called after that
/// or from within write().
class Stream {
public:
    struct Handlers {
        /// Without it nothing is read.
        std::function<void(std::string_view)> received{};
        std::function<void()> ended = [] { };
        /// The backlog has all been written.
        std::function<void()> drained = [] { };
        /// A socket brought an input and an output with the bytes just received.
        std::function<void(Descriptor, Descriptor)> handedOver{};
    };

    Stream(EventLoop& loop, Descriptor descriptor, Handlers handlers);
    Stream(const Stream&) = delete;
    ~Stream();

    int descriptor() const;
    /// What the other side doesn't take at once is kept; what it can never take is dropped.
    void write(std::string_view bytes);
    std::size_t backlog() const;
    /// Delivers the bytes that already wait to be read.
    void readWaiting();
    /// While held, nothing more is read until it is let go.
    void holdReading(bool held);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace lumvane::runtime
