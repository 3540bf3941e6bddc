/*
 * Turns the system section of a computer's health report into the rows of a card. The constructor
 * hands the base card a function that works the rows out from the live computer, and hides the
 * card while the report has no system section. A row whose line has no value may stay in the list,
 * because the base card leaves it out.
 */
#include "ui/cloud/ComputerDiagnosticsBlock.h"

namespace lumvane {
namespace {

using System = cloud::ComputerHealth::System;

std::optional<System> systemOf(const cloud::Computer& computer)
{
    return computer.health ? computer.health->system : std::nullopt;
}

// Swap that is unreported or under 1 MB gives no line, which removes the row. The amount is
// divided by 1024 before it is formatted, so 1536 MB is passed on as 1.5.
std::optional<QString> swapLine(const System& system)
{
    if (system.swapUsedMb.value_or(0) < 1)
        return std::nullopt;
    return System::size(double(*system.swapUsedMb) / 1024);
}

std::optional<QString> sleepLine(const System& system)
{
    if (!system.sleepPrevented)
        return std::nullopt;
    return *system.sleepPrevented ? "Kept awake" : "Can sleep";
}

} // namespace

ComputerDiagnosticsBlock::ComputerDiagnosticsBlock(const Live<cloud::Computer>& computer)
    : HealthCard("Diagnostics", computer, [=] { return readings(systemOf(*computer).value_or(System())); }, Look::facts)
{
    // The empty System above only stands in while there is no section to read; this condition
    // keeps its rows from being seen.
    visibleWhen([=] { return systemOf(*computer).has_value(); });
}

QList<HealthCard::Reading> ComputerDiagnosticsBlock::readings(const System& system)
{
    const QString aboutLoad = "Runnable tasks on average. Above " + QString::number(system.cores.value_or(0))
        + ", the number of cores, work waits for a core.";
    return {
        {"System", system.machineLine()},
        {"Up for", system.uptimeLine()},
        {"Load (1, 5, 15 min)", system.loadLine(), system.loadLevel(), {}, aboutLoad},
        {"Memory", system.memLine(), system.memLevel(), system.memFraction()},
        {"Memory pressure", system.pressureLabel(), system.memLevel()},
        {"Swap used", swapLine(system)},
        {"Disk", system.diskLine(), system.diskLevel(), system.diskFraction()},
        {"Energy mode", system.powerModeLabel(),
         system.powerMode == cloud::ComputerHealth::PowerMode::low ? Level::warn : Level::ok},
        {"Sleep", sleepLine(system)},
        {"lumvane CLI", system.versionsLine()},
    };
}

} // namespace lumvane
