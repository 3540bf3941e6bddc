#pragma once

#include "ui/cloud/HealthCard.h"

namespace lumvane {

// A computer's system, load, memory and disk, while its report tells of them.
class ComputerDiagnosticsBlock : public HealthCard {
public:
    explicit ComputerDiagnosticsBlock(const Live<cloud::Computer>& computer);

    static QList<Reading> readings(const cloud::ComputerHealth::System& system);
};

} // namespace lumvane
