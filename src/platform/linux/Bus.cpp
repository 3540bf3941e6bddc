/*
 * Connects to the bus at the address in the environment, or else takes Qt's shared connection.
 */
#include "platform/linux/Bus.h"

#include "base/Environment.h"

namespace lumvane::Bus {
namespace {

QDBusConnection named(const char* variable, QDBusConnection (*usual)())
{
    const auto address = environmentValue(variable);
    // The address is also the connection's name, so repeated calls share one connection.
    return address ? QDBusConnection::connectToBus(*address, *address) : usual();
}

} // namespace

QDBusConnection session()
{
    return named("DBUS_SESSION_BUS_ADDRESS", QDBusConnection::sessionBus);
}

QDBusConnection system()
{
    return named("DBUS_SYSTEM_BUS_ADDRESS", QDBusConnection::systemBus);
}

} // namespace lumvane::Bus
