#include "runtime/Viewer.h"

#include "runtime/Client.h"
#include "runtime/Terminal.h"
#include "terminal/Input.h"

namespace lumvane::runtime {

namespace {

// Clients return credit only for 65,536 bytes or more, so half the window must exceed that.
constexpr std::size_t window = 512 << 10;
constexpr std::size_t largestFrame = 64 << 10;
// A PTY gives a flood in small pieces, and a frame for each costs more than all the emulating. An echo is smaller
// still.
constexpr std::size_t smallestBulk = 256;
constexpr std::chrono::milliseconds gatheringTime{2};

} // namespace

Viewer::Viewer(EventLoop& loop, Client& client, std::uint32_t channel, Terminal& terminal, int history, bool observes)
    : m_client(client)
    , m_channel(channel)
    , m_terminal(terminal)
    , m_history(history)
    , m_observes(observes)
    , m_gathering(loop)
{
    m_terminal.add(*this);
    replay();
}

Viewer::~Viewer()
{
    setFocused(false);
    m_terminal.remove(*this);
}

void Viewer::handle(const Frame& frame)
{
    const std::string_view payload = frame.payload;
    if (frame.kind == Frame::Kind::credit && payload.size() == 4) {
        m_uncredited -= std::min<std::size_t>(m_uncredited, readLE<std::uint32_t>(payload, 0));
        return clientCaughtUp();
    }
    if (m_observes)
        return;
    if (frame.kind == Frame::Kind::data)
        m_terminal.write(payload);
    else if (frame.kind == Frame::Kind::resize && payload.size() == 4)
        m_terminal.resize({readLE<std::uint16_t>(payload, 0), readLE<std::uint16_t>(payload, 2)});
    else if (frame.kind == Frame::Kind::focus && payload.size() == 1)
        setFocused(payload.front() != 0);
}

void Viewer::clientCaughtUp()
{
    if (m_behind && m_uncredited <= window / 2 && !m_client.congested())
        replay();
}

void Viewer::show(std::string_view output)
{
    // A replay larger than the window must not by itself call for the next one.
    m_behind = m_behind || m_uncredited > window + m_replaySize || m_client.congested();
    if (m_behind)
        return m_gathered.clear();
    if (m_gathering.running()) {
        m_gathered += output;
        return;
    }
    transmit(output);
    if (output.size() >= smallestBulk)
        gatherAwhile();
}

void Viewer::gatherAwhile()
{
    m_gathering.start(gatheringTime, [this] {
        if (!m_gathered.empty())
            gatherAwhile();
        transmit(std::exchange(m_gathered, {}));
    });
}

void Viewer::terminalEnded()
{
    if (m_behind)
        replay();
    transmit(m_gathered);
    m_client.closeChannel(m_channel, Rpc::text({{"reason", "finished"}}));
}

void Viewer::replay()
{
    const std::string bytes = m_terminal.screen().replay(m_history);
    m_behind = false;
    m_replaySize = bytes.size();
    transmit(bytes);
}

void Viewer::transmit(std::string_view bytes)
{
    m_uncredited += bytes.size();
    for (std::size_t start = 0; start < bytes.size(); start += largestFrame)
        m_client.send(m_channel, Frame::Kind::data, bytes.substr(start, largestFrame));
}

void Viewer::setFocused(bool focused)
{
    if (std::exchange(m_focused, focused) != focused)
        m_terminal.write(terminal::encodeFocus(focused, m_terminal.modes()));
}

} // namespace lumvane::runtime
