#include "runtime/Machine.h"

#include "runtime/RemoteChannel.h"

namespace lumvane::runtime {

namespace {

constexpr std::chrono::milliseconds firstRetry{500};
constexpr std::chrono::milliseconds slowestRetry{30'000};

} // namespace

Machine::Machine(EventLoop& loop, std::string name, std::string target, const Environment& environment,
                 Observers observers, FirstAttempt firstAttempt)
    : m_loop(loop)
    , m_name(std::move(name))
    , m_target(std::move(target))
    , m_environment(environment)
    , m_observers(std::move(observers))
    , m_firstAttempt(std::move(firstAttempt))
    , m_retryDelay(firstRetry)
    , m_retry(loop)
{
    m_retry.start({}, [this] { connect(); });
}

Machine::~Machine()
{
    disconnect();
}

Json Machine::record() const
{
    Json record{{"id", m_name}, {"name", m_name}, {"target", m_target}, {"state", m_state}};
    record["host"] = m_target.substr(m_target.rfind('@') + 1);
    if (!m_why.empty())
        record["why"] = m_why;
    if (!m_version.empty())
        record["version"] = m_version;
    return record;
}

SshLink& Machine::link()
{
    if (m_state != State::connected)
        throw Failure("unreachable", m_name + " isn't connected.", m_why);
    return *m_link;
}

void Machine::run(Json params, Rpc::Reply reply)
{
    params.erase("on");
    link().call("terminal.run", std::move(params), [this, reply = std::move(reply)](Json outcome) {
        if (outcome.contains("result"))
            outcome["result"] = adopted(outcome["result"]);
        reply(std::move(outcome));
    });
}

Json Machine::adopted(Json record) const
{
    if (record.is_object())
        record["address"] = m_name + '/' + Rpc::textMember(record, "address");
    return record;
}

void Machine::add(std::uint32_t number, RemoteChannel& channel)
{
    m_channels[number] = &channel;
}

void Machine::remove(std::uint32_t number)
{
    if (m_channels.erase(number) > 0)
        m_link->send({number, Frame::Kind::close, {}});
}

void Machine::connect()
{
    const auto ready = [this](const Json& hello) {
        m_version = Rpc::textMember(hello, "version");
        m_link->call("events.subscribe", Json::object(), [this](const Json& outcome) { subscribed(outcome); });
    };
    try {
        m_link = std::make_unique<SshLink>(
            m_loop, m_target, m_environment,
            SshLink::Handlers{ready, std::bind_front(&Machine::handle, this), std::bind_front(&Machine::lost, this)},
            m_replacing);
    } catch (const std::exception& error) {
        lost(error.what());
    }
}

void Machine::subscribed(const Json& outcome)
{
    const Json& result = Rpc::member(outcome, "result");
    if (!result.is_object()) {
        if (m_link)
            m_link->fail("The Lumvane Runtime on that machine didn't list its terminals.");
        return;
    }
    m_state = State::connected;
    m_why.clear();
    m_retryDelay = firstRetry;
    m_eventChannel = Rpc::member(result, "channel");
    replaceTerminals(Rpc::member(result, "terminals"));
    if (const auto firstAttempt = std::exchange(m_firstAttempt, {}))
        firstAttempt(std::nullopt);
}

void Machine::disconnect()
{
    m_state = State::disconnected;
    for (const auto& [number, channel] : std::exchange(m_channels, {}))
        channel->deliver({number, Frame::Kind::close, Rpc::text({{"reason", "unreachable"}})});
    m_link.reset();
}

void Machine::lost(const std::string& why)
{
    const bool outdated = m_link && m_link->outdated();
    disconnect();
    // Replaced the way a missing one is installed, at once and without a word, unless that fails too.
    if (outdated && !std::exchange(m_replacing, true))
        return m_retry.start({}, [this] { connect(); });
    const bool isNews = std::exchange(m_why, why) != why;
    m_retry.start(m_retryDelay, [this] { connect(); });
    m_retryDelay = std::min(m_retryDelay * 2, slowestRetry);
    if (const auto firstAttempt = std::exchange(m_firstAttempt, {}))
        firstAttempt(why);
    else if (isNews)
        m_observers.relisted();
}

void Machine::handle(const Frame& frame)
{
    if (const auto found = m_channels.find(frame.channel); found != m_channels.end())
        return found->second->deliver(frame);
    if (m_eventChannel != frame.channel)
        return;
    const Json notification = Rpc::parse(frame.payload);
    const Json& params = Rpc::member(notification, "params");
    const std::string method = Rpc::textMember(notification, "method");
    if (method == "event")
        apply(params);
    else if (method == "missed")
        replaceTerminals(Rpc::member(params, "terminals"));
}

void Machine::apply(const Json& event)
{
    const std::optional<Event> type = eventOf(Rpc::member(event, "type"));
    const std::string address = m_name + '/' + Rpc::textMember(event, "terminal");
    Json data = Rpc::member(event, "data");
    const bool whole = type == Event::created || type == Event::restarted;
    if (!type || !data.is_object() || (!whole && !m_terminals.contains(address)))
        return;
    switch (*type) {
    case Event::created:
    case Event::restarted:
        m_terminals[address] = data = adopted(data);
        break;
    case Event::removed:
        m_terminals.erase(address);
        break;
    case Event::foreground:
        m_terminals[address]["foreground"] = data;
        break;
    case Event::finished:
    case Event::status:
    case Event::turn:
    case Event::title:
    case Event::labels:
    case Event::keep:
        m_terminals[address].update(data);
        break;
    }
    m_observers.publish(*type, address, data);
}

void Machine::replaceTerminals(const Json& records)
{
    const auto known = std::exchange(m_terminals, {});
    for (const Json& given : records) {
        if (const Json record = adopted(given); record.is_object())
            m_terminals[Rpc::textMember(record, "address")] = record;
    }
    // A new list doesn't make a client forget an ended terminal.
    for (const auto& [address, record] : known) {
        if (!m_terminals.contains(address))
            m_observers.publish(Event::removed, address, Json::object());
    }
    m_observers.relisted();
}

} // namespace lumvane::runtime
