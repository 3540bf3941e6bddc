#pragma once

#include "wire/Frame.h"

#include <vector>

namespace lumvane {

/// Cuts frames out of the arbitrary chunks in which bytes arrive from a pipe.
class FrameDecoder {
public:
    /// The frames that `chunk` completes, in wire order.
    std::vector<Frame> append(std::string_view chunk);

    /// The bytes of the unfinished frame. Every header is trusted, so a reader that must bound its memory watches this.
    const std::string& buffer() const { return m_buffer; }

private:
    std::string m_buffer;
};

} // namespace lumvane
