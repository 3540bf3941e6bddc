#pragma once

#include "runtime/Stream.h"
#include "runtime/Timer.h"

#include <deque>
#include <string>
#include <sys/types.h>

namespace lumvane::runtime {

struct Size {
    int columns = 120;
    int rows = 40;
};

/// A pseudo-terminal: the output of the programs on it, and the queue of what is typed to them.
class Pty {
public:
    Pty(EventLoop& loop, std::function<void(std::string_view)> output);

    /// The file that a program opens.
    const std::string& device() const { return m_device; }
    void resize(Size size);
    /// The process group in the foreground; 0 for none.
    pid_t foregroundGroup() const;
    void readWaiting() { m_master.readWaiting(); }
    /// While held, what the program prints waits in the terminal, and the program with it.
    void holdReading(bool held) { m_master.holdReading(held); }

    /// False, and nothing is typed, when the program has left too much unread.
    bool type(std::string_view bytes);
    /// What is typed next arrives a moment after all that came before. Programs tell a key from a paste, and Escape
    /// from Alt, by that gap.
    void pause();

private:
    void awaitPause();

    Stream m_master;
    std::string m_device;
    /// Held so that a program which closes its streams and later opens its terminal again isn't taken for gone.
    Descriptor m_slave;
    /// Each entry follows a pause.
    std::deque<std::string> m_held;
    std::size_t m_heldBytes = 0;
    Timer m_pause;
};

} // namespace lumvane::runtime
