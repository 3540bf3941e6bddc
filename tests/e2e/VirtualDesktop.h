#pragma once

#include <QList>

#include <sys/types.h>

namespace lumvane::test {

// An X server with a window manager, for this process and what it starts. Make it before the application object.
class VirtualDesktop {
public:
    VirtualDesktop();
    ~VirtualDesktop();
    Q_DISABLE_COPY_MOVE(VirtualDesktop)

private:
    QByteArray start(const QByteArray& command);

    QList<pid_t> m_processes;
};

// Whether the active window belongs to that process.
bool isInFront(qint64 pid);

} // namespace lumvane::test
