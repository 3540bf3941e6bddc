#include "runtime/RemoteChannel.h"

#include "runtime/Client.h"
#include "runtime/Machine.h"

namespace lumvane::runtime {

void RemoteChannel::attach(Client& client, Machine& machine, Json params, Rpc::Reply reply)
{
    auto attached = [asker = client.weak_from_this(), &machine, reply = std::move(reply)](const Json& outcome) {
        const Json& result = Rpc::member(outcome, "result");
        const Json& given = Rpc::member(result, "channel");
        if (!given.is_number_unsigned())
            return reply(outcome);
        const auto remoteNumber = given.get<std::uint32_t>();
        if (machine.holds(remoteNumber))
            return reply(Rpc::error(invalid("That machine gave out a channel twice.")));
        const auto client = asker.lock();
        if (!client)
            return machine.link().send({remoteNumber, Frame::Kind::close, {}});
        const std::uint32_t number = client->nextChannel();
        reply(Rpc::success({{"channel", number}, {"terminal", machine.adopted(Rpc::member(result, "terminal"))}}));
        client->addChannel(number, std::make_unique<RemoteChannel>(*client, number, machine, remoteNumber));
    };
    machine.link().call("terminal.attach", std::move(params), std::move(attached));
}

RemoteChannel::RemoteChannel(Client& client, std::uint32_t number, Machine& machine, std::uint32_t remoteNumber)
    : m_client(client)
    , m_number(number)
    , m_machine(machine)
    , m_remoteNumber(remoteNumber)
{
    m_machine.add(m_remoteNumber, *this);
}

RemoteChannel::~RemoteChannel()
{
    m_machine.remove(m_remoteNumber);
}

void RemoteChannel::handle(const Frame& frame)
{
    m_machine.link().send({m_remoteNumber, frame.kind, frame.payload});
}

void RemoteChannel::deliver(const Frame& frame)
{
    if (frame.kind == Frame::Kind::close)
        m_client.closeChannel(m_number, frame.payload);
    else
        m_client.send(m_number, frame.kind, frame.payload);
}

} // namespace lumvane::runtime
