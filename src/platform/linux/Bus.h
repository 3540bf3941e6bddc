#pragma once

#include <QDBusConnection>

// The buses that the environment names now. Without one, calls fail and signals go nowhere.
namespace lumvane::Bus {

QDBusConnection session();
QDBusConnection system();

} // namespace lumvane::Bus
