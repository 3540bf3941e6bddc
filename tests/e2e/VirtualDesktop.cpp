#include "e2e/VirtualDesktop.h"

#include "base/Subprocess.h"

#include <array>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace lumvane::test {
namespace {

void pressCloseKeys()
{
    static int presses = 0;
    if (++presses > 1000)
        qFatal("The window manager doesn't close windows on alt+F4.");
    const pid_t process = ::fork();
    if (process == 0) {
        ::execl("/usr/bin/xdotool", "xdotool", "key", "alt+F4", nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (process < 0 || ::waitpid(process, &status, 0) != process || status != 0)
        qFatal("xdotool couldn't press alt+F4.");
}

// The first keys that reach a new display change its keyboard mapping, and the window manager then takes its own keys
// anew: an alt+F4 that comes in between goes to the window that has the focus. This presses alt+F4 in a window of its
// own until the window manager takes the keyboard for it.
void awaitTheWindowManagersKeys()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        qFatal("No connection to the virtual desktop.");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // Out of the window manager's hands, as it may not handle windows yet.
    const std::array<uint32_t, 2> values{
        1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values.data());
    xcb_map_window(connection, window);
    xcb_flush(connection);

    for (bool taken = false; !taken;) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(connection),
                                                                               &std::free);
        if (!event)
            qFatal("The virtual desktop went away.");
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
            xcb_flush(connection);
            break;
        case XCB_FOCUS_IN:
            if (reinterpret_cast<const xcb_focus_in_event_t*>(event.get())->mode == XCB_NOTIFY_MODE_NORMAL)
                pressCloseKeys();
            break;
        case XCB_FOCUS_OUT:
            // The window manager's grab of alt+F4 took the keyboard.
            taken = reinterpret_cast<const xcb_focus_out_event_t*>(event.get())->mode == XCB_NOTIFY_MODE_GRAB;
            if (!taken) {
                xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
                xcb_flush(connection);
            }
            break;
        case XCB_KEY_PRESS:
            // With alt held, this is F4, which the window manager didn't take.
            if (reinterpret_cast<const xcb_key_press_event_t*>(event.get())->state & XCB_MOD_MASK_1)
                pressCloseKeys();
            break;
        default:
            break;
        }
    }
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
}

} // namespace

VirtualDesktop::VirtualDesktop()
{
    // A large monitor with room for a window of 2560×1440 and its frame, as roomy at any QT_SCALE_FACTOR.
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const QByteArray size =
        QString("%1x%2").arg(qRound(2600 * std::max(scale, 1.0))).arg(qRound(1500 * std::max(scale, 1.0))).toLatin1();
    const QByteArray display = ':' + start("exec Xvfb -displayfd 1 -screen 0 " + size + "x24 -nolisten tcp -noreset");
    qputenv("LUMVANE_TEST_DISPLAY", display);
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The application draws in software. Mesa's driver, once unloaded at the end, would leave memory behind that the
    // leak checker can neither see nor trace back to it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    start("exec openbox --sm-disable --startup 'echo ready'");
    awaitTheWindowManagersKeys();
}

VirtualDesktop::~VirtualDesktop()
{
    while (!m_processes.isEmpty()) {
        const pid_t process = m_processes.takeLast();
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

// Gives the line that the program prints when it is ready. QProcess needs an application object.
QByteArray VirtualDesktop::start(const QByteArray& command)
{
    int output[2];
    const pid_t process = ::pipe2(output, O_CLOEXEC) == 0 ? ::fork() : -1;
    if (process < 0)
        qFatal("No process for: %s", command.constData());
    if (process == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.constData(), nullptr);
        ::_exit(127);
    }
    m_processes << process;
    ::close(output[1]);
    QByteArray line;
    for (char byte = 0; ::read(output[0], &byte, 1) == 1 && byte != '\n';)
        line += byte;
    ::close(output[0]);
    if (line.isEmpty())
        qFatal("Didn't start: %s", command.constData());
    return line;
}

bool isInFront(qint64 pid)
{
    const auto active = Subprocess::run("/usr/bin/xdotool", {"getactivewindow", "getwindowpid"});
    return active.status == 0 && active.stdout.toLongLong() == pid;
}

} // namespace lumvane::test
