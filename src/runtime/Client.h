#pragma once

#include "runtime/Channel.h"
#include "runtime/Environment.h"
#include "runtime/Rpc.h"
#include "runtime/Stream.h"
#include "runtime/Timer.h"
#include "wire/FrameDecoder.h"

namespace lumvane::runtime {

class Server;

/// The server's end of one connection. The server greets with one byte; the client sends its environment, each entry
/// ended by a null byte and the list by an empty entry, then the hello line, then frames. With the end of its
/// environment it may hand over an input and an output for the rest; the socket then only tells that it is still there.
class Client : public std::enable_shared_from_this<Client> {
public:
    Client(Server& server, Descriptor socket);

    const Environment& environment() const { return m_environment; }

    void send(std::uint32_t channel, Frame::Kind kind, std::string_view payload);
    /// So much waits to be read that whatever can be made up for later should be held back.
    bool congested() const;

    /// Returns the channel on which the events come from now on.
    std::uint32_t subscribe();
    void sendEvent(std::string_view notification);
    /// Sends the whole list of terminals, as soon as there is room, in place of events that it didn't get.
    void resynchronize();

    std::uint32_t nextChannel() { return ++m_lastChannel; }
    void addChannel(std::uint32_t number, std::unique_ptr<Channel> channel);
    /// Tells the client, and destroys the channel.
    void closeChannel(std::uint32_t number, std::string_view description);

private:
    enum class Stage { environment, hello, frames, closing };

    void takeOver(Descriptor input, Descriptor output);
    void received(std::string_view bytes);
    void readOpening(std::string_view& bytes);
    void answerHello(const Json& hello);
    void handle(const Frame& frame);
    void handleRequest(const Json& request);
    void drained();
    void close();

    Server& m_server;
    Stream m_socket;
    std::optional<Stream> m_handedInput;
    std::optional<Stream> m_handedOutput;
    Stream* m_output = &m_socket;
    Timer m_closer;
    Stage m_stage = Stage::environment;
    std::size_t m_openingSize = 0;
    std::string m_entry;
    Environment m_environment;
    FrameDecoder m_decoder;
    std::uint32_t m_lastChannel = 0;
    std::uint32_t m_eventChannel = 0;
    bool m_missedEvents = false;
    std::map<std::uint32_t, std::unique_ptr<Channel>> m_channels;
};

} // namespace lumvane::runtime
