#include "runtime/Machines.h"

#include "runtime/Files.h"

namespace lumvane::runtime {

namespace {

bool isControl(unsigned char c)
{
    return c < ' ' || c == 0x7f;
}

bool validTarget(std::string_view target)
{
    return !target.empty() && !target.starts_with('-') && target.find(' ') == target.npos
        && std::ranges::none_of(target, isControl);
}

bool validName(std::string_view name)
{
    return !name.empty() && name.find('/') == name.npos && std::ranges::none_of(name, isControl);
}

} // namespace

Machines::Machines(EventLoop& loop, Environment environment, Machine::Observers observers)
    : m_loop(loop)
    , m_environment(std::move(environment))
    , m_file(m_environment.machinesFile())
    , m_observers(std::move(observers))
{
    load();
}

Json Machines::records() const
{
    Json records = Json::array();
    for (const auto& [name, machine] : m_machines)
        records.push_back(machine->record());
    return records;
}

void Machines::appendTerminals(Json& records) const
{
    for (const auto& [name, machine] : m_machines) {
        for (const auto& [address, record] : machine->terminals())
            records.push_back(record);
    }
}

Machine& Machines::find(const std::string& name)
{
    const auto found = m_machines.find(name);
    if (found == m_machines.end())
        throw Failure("not_found", "There is no machine \"" + name + "\".");
    return *found->second;
}

void Machines::add(const std::string& target, std::string name, Rpc::Reply reply)
{
    if (!validTarget(target))
        throw invalid("\"" + target + "\" isn't an SSH target. Use the form user@host.");
    if (name.empty())
        name = target.substr(target.find_last_of("@/") + 1);
    if (!validName(name))
        throw invalid("\"" + name + "\" can't be a machine's name. Use one without a slash.");
    if (m_machines.contains(name) || m_candidates.contains(name))
        throw Failure("exists", "There is a machine named \"" + name + "\" already.");
    m_candidates[name] = std::make_unique<Machine>(
        m_loop, name, target, m_environment, m_observers,
        [this, name, reply = std::move(reply)](const auto& failure) { settle(name, failure, reply); });
}

void Machines::settle(const std::string& name, const std::optional<std::string>& failure, const Rpc::Reply& reply)
{
    auto candidate = m_candidates.extract(name);
    if (!failure)
        m_machines.insert(std::move(candidate));
    m_observers.relisted();
    if (failure)
        return reply(Rpc::error({"unreachable", "Couldn't add " + name + ": " + *failure}));
    try {
        save();
        reply(Rpc::success(find(name).record()));
    } catch (const Failure& unsaved) {
        reply(Rpc::error({unsaved.kind, name + " is connected, but won't be remembered. " + unsaved.what()}));
    }
}

void Machines::remove(const std::string& name)
{
    const auto terminals = find(name).terminals();
    save(name);
    m_machines.erase(name);
    for (const auto& [address, record] : terminals)
        m_observers.publish(Event::removed, address, Json::object());
}

void Machines::useEnvironment(Environment environment)
{
    // The session names the server over there, so it must not change with the client.
    environment.set("QX_SESSION", m_environment.session());
    m_environment = std::move(environment);
}

void Machines::load()
{
    const Json targets = Rpc::parse(Files::read(m_file).value_or("{}"));
    if (!targets.is_object()) {
        std::error_code ignored;
        return std::filesystem::rename(m_file, m_file.string() + ".damaged", ignored);
    }
    for (const auto& [name, entry] : targets.items()) {
        if (const auto target = Rpc::textMember(entry, "target"); validName(name) && validTarget(target))
            m_machines[name] = std::make_unique<Machine>(m_loop, name, target, m_environment, m_observers);
    }
}

void Machines::save(const std::string& without) const
{
    Json targets = Json::object();
    for (const auto& [name, machine] : m_machines) {
        if (name != without)
            targets[name] = {{"target", machine->target()}};
    }
    Files::replace(m_file, Rpc::text(targets) + '\n', 0600);
}

} // namespace lumvane::runtime
