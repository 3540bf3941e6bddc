#pragma once

#include "runtime/Listener.h"
#include "runtime/Machines.h"
#include "runtime/Terminal.h"

namespace lumvane::runtime {

class Client;

/// One session: its terminals, the machines it reaches and the clients that come and go.
class Server {
public:
    /// Stops the loop once it has held nothing for `idleLimit`.
    Server(EventLoop& loop, const Environment& environment,
           std::chrono::milliseconds idleLimit = std::chrono::minutes(1));
    ~Server();

    EventLoop& loop() { return m_loop; }
    Machines& machines() { return m_machines; }

    void serve(std::unique_ptr<Listener> listener);
    void accept(Descriptor connection);
    void remove(Client& client);

    /// Gives the terminal its id and the variables by which its programs find the runtime.
    Terminal& run(Terminal::Setup setup);
    /// Fails with the kind "not_found".
    Terminal& terminal(const std::string& id);
    void remove(const std::string& id);
    /// Every terminal of every machine, ended or not.
    Json records() const;

    /// Makes way for a new server as soon as no terminal is live.
    void restart();

private:
    void publish(Event event, const std::string& address, const Json& data);
    void resynchronizeClients();
    void reviewLifetime();

    EventLoop& m_loop;
    const std::string m_session;
    const std::filesystem::path m_socket;
    const std::filesystem::path m_programFolder;
    const std::chrono::milliseconds m_idleLimit;
    std::unique_ptr<Listener> m_listener;
    std::map<std::string, std::unique_ptr<Terminal>> m_terminals;
    Machines m_machines;
    /// Last, since their channels refer to the terminals and machines.
    std::vector<std::shared_ptr<Client>> m_clients;
    std::int64_t m_sequence = 0;
    bool m_restartWanted = false;
    bool m_leaving = false;
    Timer m_exit;
};

} // namespace lumvane::runtime
