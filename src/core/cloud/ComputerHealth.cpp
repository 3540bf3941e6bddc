/*
 * Turns a computer's health report into short lines of text and into levels of ok, warn or bad.
 * Readings may be missing: a line without the reading it depends on is empty, and a level without
 * its reading is ok. The levels are graded through levelOf, and the lines made of several pieces
 * go through joined. alertLine sums up battery and heat only; load, memory and disk have levels of
 * their own in System.
 */
#include "core/cloud/ComputerHealth.h"

#include <algorithm>
#include <cmath>

namespace lumvane::cloud {
namespace {

using Level = ComputerHealth::Level;
using Line = std::optional<QString>;

// Bad is tested first, so callers may pass overlapping conditions: a battery at 8% meets both the
// limit of 10 and that of 20, and is bad.
Level levelOf(bool bad, bool warn)
{
    if (bad)
        return Level::bad;
    return warn ? Level::warn : Level::ok;
}

// No pieces give no line at all instead of an empty string, so a caller can tell that there is
// nothing to show.
Line joined(const QStringList& pieces)
{
    return pieces.isEmpty() ? Line() : pieces.join(" · ");
}

template <typename Enum>
Line labelOf(const std::optional<Word<Enum>>& word, const QHash<Enum, Line>& labels)
{
    // A missing word and a word without an entry in the table both give no label.
    return word ? word->valueIn(labels, Line()) : Line();
}

QString whole(double value)
{
    return Format::fixed(std::round(value), 0);
}

QString hoursAndMinutes(qint64 minutes)
{
    // The hours appear from 60 minutes on: 59 gives "59m", 120 gives "2h 0m" and 125 gives "2h
    // 5m".
    const QString rest = QString::number(minutes % 60) + 'm';
    return minutes < 60 ? rest : QString::number(minutes / 60) + "h " + rest;
}

} // namespace

QString ComputerHealth::System::gb(qint64 mb)
{
    const double amount = double(mb) / 1024;
    // One decimal is kept only below 10 and only for uneven amounts: 1536 gives "1.5", 8192 gives
    // "8" and 12700 gives "12".
    return amount >= 10 || mb % 1024 == 0 ? whole(amount) : Format::fixed(amount, 1);
}

QString ComputerHealth::System::size(double gb)
{
    if (gb < 1000)
        return Format::fixed(gb, gb >= 100 ? 0 : 1) + " GB";
    // Terabytes count 1000 GB, unlike the 1024 in gb(). 1500 gives "1.5 TB", and 2000 gives "2.0
    // TB", which the replacement shortens to "2 TB".
    return QString(Format::fixed(gb / 1000, gb >= 10'000 ? 0 : 1) + " TB").replace(".0 TB", " TB");
}

Line ComputerHealth::System::machineLine() const
{
    QStringList pieces;
    if (os)
        pieces << *os;
    if (cpu)
        pieces << *cpu;
    if (cores)
        pieces << QString::number(*cores) + " cores";
    return joined(pieces);
}

Line ComputerHealth::System::uptimeLine() const
{
    if (!uptimeS)
        return std::nullopt;
    // Whole hours, rounded down. 90000 seconds are 25 hours and read "1d 1h"; anything under a day
    // is shown in hours and minutes.
    const qint64 hours = *uptimeS / 3600;
    if (hours < 24)
        return hoursAndMinutes(*uptimeS / 60);
    return QString::number(hours / 24) + "d " + QString::number(hours % 24) + 'h';
}

Line ComputerHealth::System::loadLine() const
{
    // The one-minute figure decides whether there is a line; the other two are simply left out
    // when missing.
    if (!load1M)
        return std::nullopt;
    QStringList pieces;
    for (const auto& load : {load1M, load5M, load15M}) {
        if (load)
            pieces << Format::fixed(*load, 2);
    }
    return joined(pieces);
}

Level ComputerHealth::System::loadLevel() const
{
    // Load means little without the number of cores, and a count of zero would be divided by
    // below.
    if (cores.value_or(0) <= 0)
        return Level::ok;
    // The five-minute load is preferred because it swings less than the one-minute load. A load of
    // 12 on 8 cores is 1.5 per core, a warning.
    const double perCore = load5M.value_or(load1M.value_or(0)) / double(*cores);
    return levelOf(perCore >= 2, perCore >= 1);
}

std::optional<double> ComputerHealth::System::memFraction() const
{
    if (!memUsedMb || memTotalMb.value_or(0) <= 0)
        return std::nullopt;
    // Clamped, so that a report of more memory used than there is still gives a full share of 1.
    return std::clamp(double(*memUsedMb) / double(*memTotalMb), 0.0, 1.0);
}

Line ComputerHealth::System::memLine() const
{
    if (!memTotalMb)
        return std::nullopt;
    const QString total = gb(*memTotalMb) + " GB";
    return memUsedMb ? gb(*memUsedMb) + " of " + total + " used" : total;
}

Level ComputerHealth::System::memLevel() const
{
    // A missing pressure equals neither value, so it counts as ok.
    return levelOf(memPressure == Pressure::critical, memPressure == Pressure::warn);
}

Line ComputerHealth::System::pressureLabel() const
{
    return labelOf<Pressure>(
        memPressure, {{Pressure::normal, "Normal"}, {Pressure::warn, "Elevated"}, {Pressure::critical, "Critical"}});
}

std::optional<double> ComputerHealth::System::diskFraction() const
{
    if (!diskFreeGb || diskTotalGb.value_or(0) <= 0)
        return std::nullopt;
    // The report gives free space, but this is the used share: 125 GB free of 500 gives 0.75.
    return std::clamp((*diskTotalGb - *diskFreeGb) / *diskTotalGb, 0.0, 1.0);
}

Line ComputerHealth::System::diskLine() const
{
    if (!diskFreeGb)
        return std::nullopt;
    const QString free = size(*diskFreeGb) + " free";
    return diskTotalGb ? free + " of " + size(*diskTotalGb) : free;
}

Level ComputerHealth::System::diskLevel() const
{
    if (!diskFreeGb)
        return Level::ok;
    // With an unknown total the share counts as 1, which leaves only the limits in GB to decide.
    // With 80 GB free of 1000 the share is 0.08, a warning although far more than 20 GB are free.
    const double share = diskTotalGb.value_or(0) > 0 ? *diskFreeGb / *diskTotalGb : 1;
    return levelOf(*diskFreeGb < 5 || share < 0.05, *diskFreeGb < 20 || share < 0.1);
}

Line ComputerHealth::System::powerModeLabel() const
{
    return labelOf<PowerMode>(
        powerMode, {{PowerMode::auto_, "Automatic"}, {PowerMode::low, "Low Power"}, {PowerMode::high, "High Power"}});
}

Line ComputerHealth::System::versionsLine() const
{
    QStringList pieces;
    if (cli)
        pieces << *cli;
    if (node)
        pieces << "Node " + *node;
    return joined(pieces);
}

std::optional<Level> ComputerHealth::level(qint64 raw)
{
    // Checked before the cast, which would otherwise make a Level that has no name: 3 gives
    // nothing.
    if (raw < qint64(Level::ok) || raw > qint64(Level::bad))
        return std::nullopt;
    return Level(raw);
}

Level ComputerHealth::capacityLevel(qint64 percent)
{
    // Here lower is worse: 80 is ok, 75 a warning and 69 bad.
    return levelOf(percent < 70, percent < 80);
}

Level ComputerHealth::batteryHeatLevel(double celsius)
{
    return levelOf(celsius >= hotC, celsius >= warmC);
}

Level ComputerHealth::cpuHeatLevel(double celsius)
{
    return levelOf(celsius >= cpuHotC, celsius >= cpuWarmC);
}

QString ComputerHealth::degrees(double celsius)
{
    return Format::personTemperature(celsius);
}

Level ComputerHealth::batteryLevel() const
{
    // A low charge is no cause for a warning while the computer has power.
    if (!battery || battery->pluggedIn)
        return Level::ok;
    return levelOf(battery->percent <= 10, battery->percent <= 20);
}

Level ComputerHealth::thermalLevel() const
{
    return levelOf(thermal == Thermal::critical, thermal == Thermal::heavy || thermal == Thermal::moderate);
}

Level ComputerHealth::heatLevel() const
{
    // The worst of the three counts, which relies on the order of Level's values. A missing
    // temperature is taken as 0 and so never raises the level.
    return std::max({thermalLevel(), batteryHeatLevel(battery ? battery->tempC.value_or(0) : 0),
                     cpuHeatLevel(cpuTempC.value_or(0))});
}

Line ComputerHealth::thermalLabel() const
{
    return labelOf<Thermal>(thermal,
                            {{Thermal::nominal, "Normal"},
                             {Thermal::moderate, "Warm, slightly throttled"},
                             {Thermal::heavy, "Hot, throttled"},
                             {Thermal::critical, "Very hot, heavily throttled"}});
}

Line ComputerHealth::batteryLine() const
{
    if (!battery)
        return std::nullopt;
    const QString charge = whole(battery->percent) + "% · ";
    // Tested before pluggedIn, since a charging battery is normally plugged in as well and
    // charging says more.
    if (battery->charging)
        return charge + "Charging";
    if (battery->pluggedIn)
        return charge + "Plugged in";
    // No estimate and an estimate under one minute are worded alike, without a time.
    if (battery->minutesLeft.value_or(0) < 1)
        return charge + "On battery";
    return charge + hoursAndMinutes(*battery->minutesLeft) + " left";
}

Line ComputerHealth::alertLine() const
{
    QStringList alerts;
    // Any level but ok means that there is a battery, which the dereference below relies on.
    if (batteryLevel() != Level::ok)
        alerts << "Battery " + whole(battery->percent) + '%';
    if (const Level heat = heatLevel(); heat != Level::ok)
        alerts << (heat == Level::bad ? "Running hot" : "Running warm");
    return joined(alerts);
}

} // namespace lumvane::cloud
