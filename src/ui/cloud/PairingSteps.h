#pragma once

#include "app/cloud/PairingWatch.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class UserActions;
namespace cloud {
class CloudStore;
}

// Where the pairing of an agent's computer stands: the devices that ask, the one that is paired, and its test wake.
class PairingSteps : public View {
public:
    PairingSteps(cloud::CloudStore& cloud, UserActions& actions, const Uuid& agent, const QString& name);

    // Wakes `agent` once, to see that it hears, and says so in `sent`. A press while a wake is on its way sends none.
    static void sendTestWake(cloud::CloudStore& cloud, UserActions& actions, Uuid agent, Live<bool> sent = {});
    static bool sendingTestWake(const UserActions& actions, const Uuid& agent);

private:
    PairingWatch m_pairing;
};

} // namespace lumvane
