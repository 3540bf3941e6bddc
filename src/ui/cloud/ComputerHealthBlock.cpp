/*
 * Lists the battery and heat readings of a computer's health report for the base card to draw.
 * Rows about the battery are added only when the report has one, and its optional figures only
 * when they are present. The whole card is hidden while the report is missing or empty.
 */
#include "ui/cloud/ComputerHealthBlock.h"

namespace lumvane {

using cloud::ComputerHealth;

ComputerHealthBlock::ComputerHealthBlock(const Live<cloud::Computer>& computer)
    : HealthCard(
          "Battery and heat", computer, [=] { return readings(computer->health.value_or(ComputerHealth())); },
          Look::gauges)
{
    visibleWhen([=] { return computer->health && !computer->health->isEmpty(); });
}

QList<HealthCard::Reading> ComputerHealthBlock::readings(const ComputerHealth& health)
{
    QList<Reading> rows;
    if (const auto& battery = health.battery) {
        rows << Reading{"Battery", health.batteryLine(), health.batteryLevel()};
        // A battery that is plugged in and full gets no bar. Otherwise the percentage becomes a
        // fraction held between 0 and 1, so 45 gives 0.45.
        if (!battery->pluggedIn || battery->percent < 100)
            rows.last().bar = std::clamp(battery->percent / 100, 0.0, 1.0);
        if (const auto heat = battery->tempC)
            rows << Reading{"Battery temperature", health.degrees(*heat), health.batteryHeatLevel(*heat)};
        if (const auto cycles = battery->cycles)
            rows << Reading{"Charge cycles", QString::number(*cycles)};
        if (const auto capacity = battery->capacityPct)
            rows << Reading{"Maximum capacity", QString::number(*capacity) + '%', health.capacityLevel(*capacity)};
    }
    rows << Reading{"Heat", health.thermalLabel(), health.thermalLevel()};
    if (const auto heat = health.cpuTempC)
        rows << Reading{"CPU temperature", health.degrees(*heat), health.cpuHeatLevel(*heat)};
    return rows;
}

} // namespace lumvane
