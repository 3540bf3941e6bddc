#pragma once

#include "wire/Frame.h"

namespace lumvane::runtime {

/// A client's attachment to a terminal, here or on another machine. Destroying it detaches.
class Channel {
public:
    virtual ~Channel() = default;

    /// Takes any of the client's frames but the close.
    virtual void handle(const Frame& frame) = 0;
    /// The client has read all that was sent to it.
    virtual void clientCaughtUp() { }
};

} // namespace lumvane::runtime
