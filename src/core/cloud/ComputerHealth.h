/*
 * Holds a computer's report on its battery, heat and system, with the limits and functions that
 * grade and word it. System grades its own readings, while the outer type handles battery and heat
 * and joins them into one alert. An optional field is a reading the computer may leave out, and
 * the functions accept its absence. Levels and lines are worked out from the fields at each call,
 * so nothing needs updating when a field changes.
 */
#pragma once

#include "base/Format.h"
#include "base/Word.h"

namespace lumvane::cloud {

// A paired computer's report on itself, and the lines and warnings made of it.
struct ComputerHealth {
    // Ordered: the greater, the worse.
    enum class Level { ok = 0, warn = 1, bad = 2 };
    // In the computer's words, which it may add to.
    enum class Pressure { normal, warn, critical };
    // The underscore is there because auto is a C++ keyword.
    enum class PowerMode { auto_, low, high };
    enum class Thermal { nominal, moderate, heavy, critical };

    struct Battery {
        // From 0 to 100, not a fraction: the warnings start at 20 and the line prints it with a
        // percent sign.
        double percent = 0;
        bool charging = false;
        bool pluggedIn = false;
        // Below 1 it is treated like a missing estimate.
        std::optional<qint64> minutesLeft;
        std::optional<qint64> cycles;
        std::optional<double> tempC;
        std::optional<qint64> capacityPct;
        LUMVANE_RECORD(Battery, percent, charging, pluggedIn, minutesLeft, cycles, tempC, capacityPct)
    };

    struct System {
        std::optional<QString> os;
        std::optional<QString> arch;
        std::optional<QString> cpu;
        // Zero or less is treated as unknown when the load is graded.
        std::optional<qint64> cores;
        // In seconds.
        std::optional<qint64> uptimeS;
        std::optional<double> load1M;
        std::optional<double> load5M;
        std::optional<double> load15M;
        // Counted in units of 1024 to the gigabyte when shown, whereas the disk sizes are already
        // in GB and go by thousands.
        std::optional<qint64> memTotalMb;
        std::optional<qint64> memUsedMb;
        std::optional<Word<Pressure>> memPressure;
        std::optional<qint64> swapUsedMb;
        std::optional<double> diskTotalGb;
        // Enough by itself for a disk line and a level; the total only adds to them.
        std::optional<double> diskFreeGb;
        std::optional<Word<PowerMode>> powerMode;
        std::optional<bool> sleepPrevented;
        std::optional<QString> cli;
        std::optional<QString> node;
        LUMVANE_RECORD(System, os, arch, cpu, cores, uptimeS, load1M, load5M, load15M, memTotalMb, memUsedMb,
                       memPressure, swapUsedMb, diskTotalGb, diskFreeGb, powerMode, sleepPrevented, cli, node)

        static QString gb(qint64 mb); // without the unit
        static QString size(double gb); // in GB or TB

        std::optional<QString> machineLine() const;
        std::optional<QString> uptimeLine() const;
        std::optional<QString> loadLine() const;
        // Grades load per core: a warning from 1 and bad from 2.
        Level loadLevel() const;
        // The used share from 0 to 1, or nothing without both readings and a total above zero.
        // diskFraction follows the same rule.
        std::optional<double> memFraction() const;
        std::optional<QString> memLine() const;
        Level memLevel() const;
        std::optional<QString> pressureLabel() const;
        std::optional<double> diskFraction() const;
        std::optional<QString> diskLine() const;
        // Bad below 5 GB or 5% free, a warning below 20 GB or 10%; meeting either limit is enough.
        Level diskLevel() const;
        std::optional<QString> powerModeLabel() const;
        std::optional<QString> versionsLine() const;
    };

    std::optional<Battery> battery;
    std::optional<Word<Thermal>> thermal;
    std::optional<double> cpuTempC;
    std::optional<System> system;
    LUMVANE_RECORD(ComputerHealth, battery, thermal, cpuTempC, system)

    static constexpr double warmC = 40;
    // The limits are inclusive: a battery at exactly 45 degrees is already bad, and one at 40 a
    // warning.
    static constexpr double hotC = 45;
    // The processor has limits of its own because it normally runs much hotter than a battery.
    static constexpr double cpuWarmC = 80;
    static constexpr double cpuHotC = 90;

    // Nothing for a number that is no level.
    static std::optional<Level> level(qint64 raw);
    // Grades downwards, unlike the heat levels: a smaller percentage is worse.
    static Level capacityLevel(qint64 percent);
    static Level batteryHeatLevel(double celsius);
    static Level cpuHeatLevel(double celsius);
    static QString degrees(double celsius);

    // Whether there is nothing to say of battery and heat.
    bool isEmpty() const { return !battery && !thermal && !cpuTempC; }

    Level batteryLevel() const;
    Level thermalLevel() const;
    // The worst of the thermal state, the battery's temperature and the processor's.
    Level heatLevel() const;
    std::optional<QString> thermalLabel() const;
    std::optional<QString> batteryLine() const;
    std::optional<QString> alertLine() const;
};

// These lists repeat the enumerators above, so a new one has to be added in both places.
LUMVANE_ENUM(ComputerHealth::Pressure, normal, warn, critical)
LUMVANE_ENUM(ComputerHealth::PowerMode, auto_, low, high)
LUMVANE_ENUM(ComputerHealth::Thermal, nominal, moderate, heavy, critical)

} // namespace lumvane::cloud
