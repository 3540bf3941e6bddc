#pragma once

#include "app/PairingWatch.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// Where the pairing of an agent's computer stands: the devices that ask, the one that is paired, and its test wake.
class PairingSteps : public View {
public:
    PairingSteps(AppModel& model, const Uuid& agent, const QString& name);

private:
    PairingWatch m_pairing;
};

} // namespace lumvane
