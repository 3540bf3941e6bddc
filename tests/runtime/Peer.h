#pragma once

#include "runtime/Descriptor.h"
#include "runtime/Environment.h"
#include "runtime/Rpc.h"
#include "wire/FrameDecoder.h"

#include <optional>
#include <set>

namespace lumvane::runtime {

/// Plays the application: starts `lumvane-runtime connect` and speaks the protocol. It reads only while it waits for
/// something, and throws when that doesn't come.
class Peer {
public:
    explicit Peer(const Environment& environment);
    Peer(const Peer&) = delete;
    /// Kills the bridge without warning.
    ~Peer();

    pid_t serverPid() const { return m_hello.at("result").at("pid"); }

    /// Sends a request without waiting, and returns its id.
    int ask(std::string_view method, Json params);
    Json outcome(int id);
    Json call(std::string_view method, Json params = Json::object());
    /// The kind of the error; empty when the request succeeds.
    std::string refusal(std::string_view method, Json params);

    /// Runs a shell line and returns the terminal's address.
    std::string run(const std::string& line, Json params = Json::object());
    std::string read(const std::string& address, int lines = 0);
    /// Waits for the text to be on the terminal's screen, and returns the screen.
    std::string awaitText(const std::string& address, std::string_view text);
    std::uint32_t attach(const std::string& address, int columns = 80, int rows = 24, bool observe = false);
    /// The data of the first event of this kind that hasn't been taken yet.
    Json takeEvent(std::string_view type, const std::string& address);

    void write(std::string_view bytes);
    void send(const Frame& frame) { write(frame.encoded()); }
    void await(const std::function<bool()>& condition);
    void awaitOutput(std::uint32_t channel, std::string_view text);
    void awaitEnd();

    bool returnsCredits = true;
    std::map<std::uint32_t, std::string> output;
    std::set<std::uint32_t> closedChannels;
    std::vector<Json> events;
    /// The list of the latest "missed".
    std::optional<Json> relisted;

private:
    std::string receive();
    void handle(const Frame& frame);
    void handleMessage(const Json& message);

    Descriptor m_input;
    Descriptor m_output;
    pid_t m_bridge = 0;
    Json m_hello;
    FrameDecoder m_decoder;
    int m_lastId = 1;
    std::uint32_t m_eventChannel = 0;
    std::map<Json, Json> m_outcomes;
    std::map<std::uint32_t, std::size_t> m_owed;
};

} // namespace lumvane::runtime
