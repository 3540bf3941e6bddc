#pragma once

#include "ui/cloud/HealthCard.h"

namespace lumvane {

// A computer's battery and heat, while its report tells of them.
class ComputerHealthBlock : public HealthCard {
public:
    explicit ComputerHealthBlock(const Live<cloud::Computer>& computer);

    static QList<Reading> readings(const cloud::ComputerHealth& health);
};

} // namespace lumvane
