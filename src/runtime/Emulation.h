#pragma once

#include "terminal/Emulator.h"

#include <memory>

namespace lumvane::runtime {

class EventLoop;

/// A terminal's emulator, fed on a thread of its own, so that a flood is read and passed on while the bytes before it
/// are still being emulated. What the emulator says (answers, titles, statuses) is handed to the loop's thread in the
/// order it was said; the loop reads the emulator only once it has caught up with all that it was fed.
class Emulation {
public:
    struct Handlers {
        terminal::Callbacks said;
        /// The backlog has shrunk again after backedUp() said true.
        std::function<void()> caughtUp;
    };

    Emulation(EventLoop& loop, int columns, int rows, Handlers handlers);
    /// Waits for the thread, which leaves what it hadn't emulated.
    ~Emulation();
    Emulation(const Emulation&) = delete;
    Emulation& operator=(const Emulation&) = delete;

    void feed(std::string_view bytes);
    /// More waits to be emulated than is worth reading ahead of it; caughtUp() follows once it has shrunk.
    bool backedUp() const;
    /// The modes as of the last byte emulated, without waiting for the rest.
    terminal::Modes modes() const;
    /// The emulator once it has taken all that it was fed and what it said has been handled. It is the caller's
    /// until the next feed().
    terminal::Emulator& settled();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace lumvane::runtime
