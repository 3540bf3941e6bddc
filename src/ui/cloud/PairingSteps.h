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

private:
    PairingWatch m_pairing;
};

} // namespace lumvane
