/*
 * Works out from the kernel's power supply folders whether the machine runs on external power and
 * how full its battery is. Each subfolder becomes a Supply, whose small text files are read by
 * name.
 */
#include "platform/PowerSource.h"

#include "base/Files.h"
#include "base/Paths.h"

namespace lumvane {
namespace {

struct Supply {
    QString folder;

    QString text(const QString& name) const
    {
        return Files::readText(Paths::join(folder, name)).value_or("").trimmed();
    }

    std::optional<qint64> number(const QString& name) const
    {
        // A file that is absent or holds no number gives nothing rather than 0.
        bool valid = false;
        const qint64 value = text(name).toLongLong(&valid);
        return valid ? std::optional(value) : std::nullopt;
    }

    // Drivers count in energy, in charge or only in percent.
    std::optional<int> percent() const
    {
        for (const QString unit : {"energy", "charge"}) {
            const auto now = number(unit + "_now");
            const auto full = number(unit + "_full");
            // 37000000 of 50000000 gives 74. The product, 3700000000, needs the 64 bits. A full
            // value that is 0 or absent passes on to the next unit.
            if (now && full > 0)
                return int(*now * 100 / *full);
        }
        return number("capacity");
    }
};

} // namespace

PowerSource PowerSource::read()
{
    return read("/sys/class/power_supply");
}

PowerSource PowerSource::read(const QString& suppliesFolder)
{
    PowerSource source;
    bool hasBattery = false;
    bool discharging = false;
    bool hasAdapter = false;
    bool pluggedIn = false;
    for (const QString& name : Files::list(suppliesFolder)) {
        const Supply supply{Paths::join(suppliesFolder, name)};
        // Skips batteries of peripherals, such as a mouse, and empty bays. A supply without a
        // "present" file is kept.
        if (supply.text("scope") == "Device" || supply.number("present") == 0)
            continue;
        if (supply.text("type") == "Battery") {
            hasBattery = true;
            discharging |= supply.text("status") == "Discharging";
            if (const auto percent = supply.percent())
                source.battery = percent;
        } else if (const auto online = supply.number("online")) {
            hasAdapter = true;
            pluggedIn |= *online > 0;
        }
    }
    // Without a battery the answer is yes. An adapter outweighs the battery's status: online 1
    // with "Discharging" still gives true.
    source.onPower = !hasBattery || (hasAdapter ? pluggedIn : !discharging);
    return source;
}

} // namespace lumvane
