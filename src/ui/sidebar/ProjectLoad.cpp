/*
 * Puts a project's usage figures into a short line and a longer tip, and tells whether the project
 * is heavy on this computer.
 */
#include "ui/sidebar/ProjectLoad.h"

#include "base/Format.h"

namespace lumvane {

QString ProjectLoad::usageLine() const
{
    QStringList parts;
    if (usage.load.bytes > 0)
        parts << "RAM " + compact(usage.load.bytes, 1 << 30);
    if (usage.disk)
        parts << "disk " + compact(*usage.disk, 1'000'000'000);
    if (usage.worktrees > 1)
        parts << QString::number(usage.worktrees) + " wt";
    return parts.join(" · ");
}

QString ProjectLoad::usageHelp() const
{
    // The lower bound of 1 keeps a memory size of 0 from being a divisor; the cores below are
    // treated likewise.
    const double memoryShare = 100.0 * double(usage.load.bytes) / double(std::max<qint64>(memoryBytes, 1));
    return QStringList{
        "Memory " + Format::memorySize(usage.load.bytes) + " (" + Format::fixed(memoryShare, 0) + "% of this computer)",
        "CPU " + Format::fixed(usage.load.cpu / std::max(cores, 1), 0) + "% of " + QString::number(cores) + " cores",
        Format::plural(usage.worktrees, "worktree"),
        "Storage " + (usage.disk ? Format::fileSize(*usage.disk) : "measuring…") + ", Git data included",
    }
        .join(u'\n');
}

bool ProjectLoad::isHeavy() const
{
    // CPU load is in percent of one core, so 400 on 8 cores reads as 50% in the tip. Memory is
    // heavy above a tenth: on 16 GB, 1.7 GB is and 1.5 GB is not.
    constexpr double twoProcessors = 200;
    return usage.load.bytes * 10 > std::max<qint64>(memoryBytes, 1) || usage.load.cpu > twoProcessors;
}

QString ProjectLoad::compact(qint64 value, qint64 unit)
{
    constexpr qint64 memoryUnit = 1 << 30;
    const double gigabytes = double(value) / double(unit);
    // From ten gigabytes on the decimals go: 12.4 becomes "12 GB".
    if (gigabytes >= 10)
        return QString::number(std::llround(gigabytes)) + " GB";
    if (gigabytes >= 1)
        return Format::fixed(gigabytes, 1) + " GB";
    // Below a gigabyte it reads as in the tip and on the project's page.
    return unit == memoryUnit ? Format::memorySize(value) : Format::fileSize(value);
}

} // namespace lumvane
