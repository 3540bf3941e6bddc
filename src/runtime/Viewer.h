#pragma once

#include "runtime/Channel.h"
#include "runtime/Timer.h"

namespace lumvane::runtime {

class Client;
class Terminal;

/// A channel to a terminal of this machine. Output goes out as it comes while the client keeps up. Once it doesn't,
/// nothing is queued: when it reads again, it gets a replay of the screen in place of what it missed.
class Viewer final : public Channel {
public:
    /// One that only `observes` can neither type nor resize.
    Viewer(EventLoop& loop, Client& client, std::uint32_t channel, Terminal& terminal, int history, bool observes);
    ~Viewer() override;

    void handle(const Frame& frame) override;
    void clientCaughtUp() override;

    void show(std::string_view output);
    /// Closes the channel, which destroys the viewer.
    void terminalEnded();

private:
    void replay();
    void gatherAwhile();

    void transmit(std::string_view bytes);
    void setFocused(bool focused);

    Client& m_client;
    const std::uint32_t m_channel;
    Terminal& m_terminal;
    const int m_history;
    const bool m_observes;
    std::size_t m_uncredited = 0;
    std::size_t m_replaySize = 0;
    bool m_behind = false;
    bool m_focused = false;
    std::string m_gathered;
    Timer m_gathering;
};

} // namespace lumvane::runtime
