#pragma once

#include <QList>
#include <QString>

#include <optional>

// Other programs' windows, on X11. Elsewhere none is found. These talk to the display: for worker threads.
namespace lumvane::OtherWindows {

struct Window {
    quint32 id = 0;
    qint32 pid = 0;
    QString application; // its class, such as "XTerm"

    bool operator==(const Window&) const = default;
};

// A window of the first of these processes that has one.
std::optional<Window> ofFirst(const QList<qint32>& pids);

void activate(const Window& window);

} // namespace lumvane::OtherWindows
