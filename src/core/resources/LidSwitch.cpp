/*
 * Tells who holds the lid by comparing the process id in the marker file with this process and
 * with those alive.
 */
#include "core/resources/LidSwitch.h"

#include "base/Files.h"
#include "base/LumvaneHome.h"

#include <QCoreApplication>

namespace lumvane::LidSwitch {

QString marker()
{
    return LumvaneHome::path("lid-held");
}

bool alive(Processes::Pid pid)
{
    return Processes::isAlive(pid);
}

Holder holder()
{
    return holder(Files::readText(marker()), Processes::Pid(QCoreApplication::applicationPid()));
}

Holder holder(const std::optional<QString>& markerText, Processes::Pid me,
              const std::function<bool(Processes::Pid)>& isAlive)
{
    if (!markerText)
        return {Holder::Kind::nobody};
    // Text that isn't a number gives 0, which the test below turns into stale without asking
    // whether such a process lives.
    const Processes::Pid pid = markerText->trimmed().toInt();
    if (pid == me)
        return {Holder::Kind::me};
    return pid > 0 && isAlive(pid) ? Holder{Holder::Kind::other, pid} : Holder{Holder::Kind::stale};
}

} // namespace lumvane::LidSwitch
