#pragma once

#include "runtime/Machine.h"

namespace lumvane::runtime {

/// The session's machines, remembered from one server to the next.
class Machines {
public:
    Machines(EventLoop& loop, Environment environment, Machine::Observers observers);

    bool empty() const { return m_machines.empty() && m_candidates.empty(); }
    Json records() const;
    void appendTerminals(Json& records) const;
    /// Fails with the kind "not_found".
    Machine& find(const std::string& name);

    /// Replies once the machine is connected; one that can't be reached isn't added. Without a name it gets its host's.
    void add(const std::string& target, std::string name, Rpc::Reply reply);
    void remove(const std::string& name);
    /// For ssh from now on: the server outlives the login, and with it the key agent, that started it.
    void useEnvironment(Environment environment);

private:
    using ByName = std::map<std::string, std::unique_ptr<Machine>>;

    void load();
    void save(const std::string& without = {}) const;
    void settle(const std::string& name, const std::optional<std::string>& failure, const Rpc::Reply& reply);

    EventLoop& m_loop;
    Environment m_environment;
    const std::filesystem::path m_file;
    Machine::Observers m_observers;
    ByName m_machines;
    /// Those being added.
    ByName m_candidates;
};

} // namespace lumvane::runtime
