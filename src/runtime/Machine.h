#pragma once

#include "runtime/SshLink.h"
#include "runtime/Terminal.h"

namespace lumvane::runtime {

class RemoteChannel;

/// Another machine, kept connected, whose terminals appear here under "<name>/<id>". While it is out of reach they
/// stay listed as they were last seen.
class Machine {
public:
    enum class State { connecting, connected, disconnected };

    struct Observers {
        Publish publish;
        /// The machine or its terminals changed in ways that no event told.
        std::function<void()> relisted;
    };
    /// Hears how the first attempt went: none, or why it failed. May destroy the machine after a failure.
    using FirstAttempt = std::function<void(std::optional<std::string> failure)>;

    /// `environment` is read anew for each attempt.
    Machine(EventLoop& loop, std::string name, std::string target, const Environment& environment, Observers observers,
            FirstAttempt firstAttempt = {});
    /// The terminals over there keep running.
    ~Machine();

    const std::string& target() const { return m_target; }
    Json record() const;
    const std::map<std::string, Json>& terminals() const { return m_terminals; }

    /// Fails with the kind "unreachable" unless the machine is connected.
    SshLink& link();
    void run(Json params, Rpc::Reply reply);
    /// A terminal's record as the machine gave it, with the address that it has here.
    Json adopted(Json record) const;

    bool holds(std::uint32_t number) const { return m_channels.contains(number); }
    void add(std::uint32_t number, RemoteChannel& channel);
    void remove(std::uint32_t number);

private:
    void connect();
    void disconnect();
    void subscribed(const Json& outcome);
    void lost(const std::string& why);
    void handle(const Frame& frame);
    void apply(const Json& event);
    void replaceTerminals(const Json& records);

    EventLoop& m_loop;
    const std::string m_name;
    const std::string m_target;
    const Environment& m_environment;
    Observers m_observers;
    FirstAttempt m_firstAttempt;

    State m_state = State::connecting;
    std::string m_why;
    std::string m_version;
    bool m_replacing = false; // the runtime over there turned out older or unreadable once
    std::unique_ptr<SshLink> m_link;
    Json m_eventChannel;
    std::map<std::uint32_t, RemoteChannel*> m_channels;
    std::map<std::string, Json> m_terminals;
    std::chrono::milliseconds m_retryDelay;
    Timer m_retry;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Machine::State,
                             {{Machine::State::connecting, "connecting"},
                              {Machine::State::connected, "connected"},
                              {Machine::State::disconnected, "disconnected"}})

} // namespace lumvane::runtime
