// Reports whether programs started from here can see the screen and operate other programs.
// Linux has no grants for either, so there is nothing to ask for: both come with access to the display.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool reachesX11()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reached;
}

bool reachesWayland()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!display || !*display)
        return false;

    const std::string path = std::filesystem::path(folder ? folder : "") / display;
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());

    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0)
        return false;
    const bool reached = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(descriptor);
    return reached;
}

} // namespace

int main()
{
    const char* granted = reachesWayland() || reachesX11() ? "true" : "false";
    std::printf("accessibility=%s screen=%s\n", granted, granted);
}
