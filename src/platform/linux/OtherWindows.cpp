/*
 * Finds the topmost window of the first listed process that has one, and asks the window manager
 * to activate a given window. Both functions open an X11 connection of their own, check that it is
 * reachable and close it on return. They belong on a worker, because each read waits for the
 * server.
 */
#include "platform/OtherWindows.h"

#include "base/ThreadRule.h"

#include <cstring>
#include <xcb/xcb.h>

namespace lumvane::OtherWindows {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype([](T* reply) { std::free(reply); })>;

class Display {
public:
    Display()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~Display() { xcb_disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(Display)

    bool reachable() const { return xcb_connection_has_error(m_connection) == 0; }
    // Needs a reachable connection: a failed one has no setup to read.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        const auto request = xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name);
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, request, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, const char* name) const
    {
        // Counted in four-byte units: 65536 of them make 256 KiB, and what lies beyond is cut off.
        constexpr quint32 mostWords = 1 << 16;
        const auto request = xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, mostWords);
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, request, nullptr));
        if (!reply)
            return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                xcb_get_property_value_length(reply.get())};
    }

    QList<quint32> numbers(xcb_window_t window, const char* name) const
    {
        const QByteArray bytes = property(window, name);
        // Eight bytes make two numbers; bytes left over are dropped. Copying avoids reading
        // through a pointer that may not be aligned.
        QList<quint32> values(bytes.size() / qsizetype(sizeof(quint32)));
        std::copy_n(bytes.constData(), values.size() * sizeof(quint32), reinterpret_cast<char*>(values.data()));
        return values;
    }

    void askToActivate(xcb_window_t window) const
    {
        constexpr quint32 atTheUsersWish = 2;
        // Sent to the root window, where the window manager listens; the event itself names the
        // window concerned.
        xcb_client_message_event_t event{XCB_CLIENT_MESSAGE, 32, 0, window, atom("_NET_ACTIVE_WINDOW"), {}};
        event.data.data32[0] = atTheUsersWish;
        const auto mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const auto request =
            xcb_send_event_checked(m_connection, 0, root(), mask, reinterpret_cast<const char*>(&event));
        // Waits until the server has handled the request, so that it isn't lost when the
        // connection closes. An error is freed and ignored.
        std::free(xcb_request_check(m_connection, request));
    }

private:
    xcb_connection_t* m_connection;
};

} // namespace

std::optional<Window> ofFirst(const QList<qint32>& pids)
{
    CALLED_ON(worker);
    const Display display;
    if (!display.reachable())
        return std::nullopt;
    QHash<qint32, quint32> topmost;
    // The list runs from bottom to top and a later insert overwrites: windows 5 and 9 of process
    // 42 leave 9. Windows without a process number end up under 0.
    for (const quint32 window : display.numbers(display.root(), "_NET_CLIENT_LIST_STACKING"))
        topmost.insert(qint32(display.numbers(window, "_NET_WM_PID").value(0)), window);
    for (const qint32 pid : pids) {
        // No window has the id 0, so it means none was found. WM_CLASS holds two strings, each
        // ended by a zero byte; the second, the class, is taken.
        if (const quint32 window = topmost.value(pid))
            return Window{window, pid, QString::fromUtf8(display.property(window, "WM_CLASS").split('\0').value(1))};
    }
    return std::nullopt;
}

void activate(const Window& window)
{
    CALLED_ON(worker);
    if (const Display display; display.reachable())
        display.askToActivate(window.id);
}

} // namespace lumvane::OtherWindows
