/*
 * Finds out whether at least one of the display platforms named for Qt can be reached. The
 * constructor takes the names from the environment and tries them in order until one answers:
 * Wayland by connecting to the compositor's socket, X11 by opening a connection.
 */
#include "platform/DisplayProbe.h"

#include "base/Environment.h"

#include <QDir>
#include <QScopeGuard>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace lumvane {
namespace {

bool compositorListens()
{
    // This variable hands over a descriptor that is connected already, so there is no path to try.
    if (environmentValue("WAYLAND_SOCKET"))
        return true;
    const QString name = environmentValue("WAYLAND_DISPLAY").value_or("wayland-0");
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    // An absolute name stays as it is; otherwise "/run/user/1000" and "wayland-1" give
    // "/run/user/1000/wayland-1".
    qstrncpy(address.sun_path, QFile::encodeName(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name)),
             sizeof address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto close = qScopeGuard([socket] { ::close(socket); });
    return ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

DisplayProbe::DisplayProbe()
{
    const bool wayland = environmentValue("WAYLAND_DISPLAY") || environmentValue("XDG_SESSION_TYPE") == "wayland";
    const QString platforms = environmentValue("QT_QPA_PLATFORM").value_or(wayland ? "wayland;xcb" : "xcb");
    // For "wayland;xcb", X11 isn't tried once Wayland answers. An empty list finds nothing.
    m_found = std::ranges::any_of(platforms.split(u';', Qt::SkipEmptyParts),
                                  [this](const QString& platform) { return reaches(platform); });
}

// Qt's other platforms, such as "offscreen", need no server.
bool DisplayProbe::reaches(const QString& platform)
{
    if (platform.startsWith("wayland"))
        return compositorListens();
    if (!platform.startsWith("xcb"))
        return true;
    const std::shared_ptr<xcb_connection_t> connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    m_connection = connection;
    // xcb_connect never returns null: a failure shows only here, and the failed connection must
    // still be disconnected.
    return !xcb_connection_has_error(connection.get());
}

} // namespace lumvane
