#pragma once

#include "runtime/Channel.h"
#include "runtime/Rpc.h"

namespace lumvane::runtime {

class Client;
class Machine;

/// A channel to a terminal of another machine. Frames pass through both ways, credits included, so it is the runtime
/// over there that holds back from a client which doesn't read.
class RemoteChannel final : public Channel {
public:
    /// Carries out a "terminal.attach" on the machine.
    static void attach(Client& client, Machine& machine, Json params, Rpc::Reply reply);

    RemoteChannel(Client& client, std::uint32_t number, Machine& machine, std::uint32_t remoteNumber);
    ~RemoteChannel() override;

    void handle(const Frame& frame) override;
    /// Takes a frame from the machine. A close destroys the channel.
    void deliver(const Frame& frame);

private:
    Client& m_client;
    const std::uint32_t m_number;
    Machine& m_machine;
    const std::uint32_t m_remoteNumber;
};

} // namespace lumvane::runtime
