#include "runtime/Server.h"

#include "runtime/Client.h"
#include "runtime/EventLoop.h"
#include "runtime/Files.h"

#include <random>

namespace lumvane::runtime {

namespace {

// Time for the last replies and events to reach the clients.
constexpr std::chrono::milliseconds farewell{100};

// Random, because clients remember addresses for longer than a server lives.
std::string randomId()
{
    constexpr std::string_view alphabet = "0123456789abcdefghjkmnpqrstvwxyz";
    constexpr int length = 8;
    std::random_device random;
    std::string id = "t";
    for (int i = 0; i < length; ++i)
        id += alphabet[random() % alphabet.size()];
    return id;
}

void putOnPath(Environment& environment, const std::string& folder)
{
    const std::string path = environment.value("PATH", Environment::defaultPath);
    if ((':' + path + ':').find(':' + folder + ':') == std::string::npos)
        environment.set("PATH", path + ':' + folder);
}

} // namespace

Server::Server(EventLoop& loop, const Environment& environment, std::chrono::milliseconds idleLimit)
    : m_loop(loop)
    , m_session(environment.session())
    , m_socket(environment.socket())
    , m_programFolder(std::filesystem::read_symlink(Files::runningProgram).parent_path())
    , m_idleLimit(idleLimit)
    , m_machines(loop, environment,
                 {.publish = std::bind_front(&Server::publish, this), .relisted = [this] { resynchronizeClients(); }})
    , m_exit(loop)
{
    reviewLifetime();
}

Server::~Server() = default;

void Server::serve(std::unique_ptr<Listener> listener)
{
    m_listener = std::move(listener);
    m_listener->start([this](Descriptor connection) { accept(std::move(connection)); });
}

void Server::accept(Descriptor connection)
{
    m_clients.push_back(std::make_shared<Client>(*this, std::move(connection)));
    reviewLifetime();
}

void Server::remove(Client& client)
{
    std::erase_if(m_clients, [&](const auto& candidate) { return candidate.get() == &client; });
    reviewLifetime();
}

Terminal& Server::run(Terminal::Setup setup)
{
    if (m_leaving)
        throw Failure("restarting", "The Lumvane Runtime is restarting. Try again in a moment.");
    std::string id = randomId();
    while (m_terminals.contains(id))
        id = randomId();
    setup.id = id;

    Environment& environment = setup.launch.environment;
    environment.set("QX_TERMINAL_ID", id);
    environment.set("QX_TERMINAL_SOCKET", m_socket);
    environment.set("QX_SESSION", m_session);
    environment.set("TERM", "xterm-256color");
    environment.set("COLORTERM", "truecolor");
    environment.set("PWD", setup.launch.folder);
    putOnPath(environment, m_programFolder);

    auto terminal = std::make_unique<Terminal>(m_loop, std::move(setup), std::bind_front(&Server::publish, this));
    Terminal& added = *m_terminals.emplace(id, std::move(terminal)).first->second;
    publish(Event::created, id, added.record());
    return added;
}

Terminal& Server::terminal(const std::string& id)
{
    const auto found = m_terminals.find(id);
    if (found == m_terminals.end())
        throw Failure("not_found", "There is no terminal \"" + id + "\".");
    return *found->second;
}

void Server::remove(const std::string& id)
{
    if (m_terminals.erase(id) > 0)
        publish(Event::removed, id, Json::object());
}

Json Server::records() const
{
    Json records = Json::array();
    for (const auto& [id, terminal] : m_terminals)
        records.push_back(terminal->record());
    m_machines.appendTerminals(records);
    return records;
}

void Server::restart()
{
    m_restartWanted = true;
    reviewLifetime();
}

void Server::publish(Event event, const std::string& address, const Json& data)
{
    const std::string notification = Rpc::text(
        Rpc::notification("event", {{"seq", ++m_sequence}, {"type", event}, {"terminal", address}, {"data", data}}));
    for (const auto& client : m_clients)
        client->sendEvent(notification);
    if (event == Event::finished || event == Event::removed)
        reviewLifetime();
}

void Server::resynchronizeClients()
{
    for (const auto& client : m_clients)
        client->resynchronize();
    reviewLifetime();
}

void Server::reviewLifetime()
{
    if (m_leaving)
        return;
    const auto stop = [this] { m_loop.stop(); };
    if (m_restartWanted && std::ranges::none_of(m_terminals, [](const auto& entry) { return entry.second->live(); })) {
        m_leaving = true;
        m_listener.reset();
        m_exit.start(farewell, stop);
    } else if (m_terminals.empty() && m_machines.empty() && m_clients.empty()) {
        m_exit.start(m_idleLimit, stop);
    } else {
        m_exit.stop();
    }
}

} // namespace lumvane::runtime
