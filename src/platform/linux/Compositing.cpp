/*
 * Tells whether translucent windows are blended with what lies behind them. Platforms other than
 * xcb are taken to do so; on X11 the server is asked, over Qt's own connection, whether a
 * compositing manager owns the screen's selection.
 */
#include "platform/Compositing.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <memory>
#include <xcb/xcb.h>

namespace lumvane::Compositing {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype([](T* reply) { std::free(reply); })>;

// A compositing manager owns the selection "_NET_WM_CM_Sn" of the screen n that it draws.
bool compositorRuns(xcb_connection_t* connection)
{
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // A DISPLAY of ":0.1" gives screen 1 and so the name "_NET_WM_CM_S1"; one that can't be parsed
    // leaves 0. The host is allocated only on success.
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Asks only for an atom that exists: a name no client has ever made can have no owner.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool seeThroughWindows()
{
    if (QGuiApplication::platformName() != "xcb")
        return true;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr && x11->connection() != nullptr && compositorRuns(x11->connection());
}

} // namespace lumvane::Compositing
