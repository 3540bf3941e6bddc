/*
 * Finds the paths of the Unix sockets a process holds, by matching its descriptors' links with the
 * inodes in its socket table.
 */
#include "platform/UnixSockets.h"

#include "base/Files.h"
#include "base/Regex.h"

namespace lumvane::UnixSockets {

QStringList heldBy(qint32 pid)
{
    const QString process = "/proc/" + QString::number(pid);
    QSet<QString> descriptors;
    for (const QString& name : Files::list(process + "/fd")) {
        std::error_code gone;
        const auto target = std::filesystem::read_symlink((process + "/fd/" + name).toStdString(), gone);
        descriptors.insert(QString::fromStdString(target.string()));
    }

    // Six columns precede the inode. Sockets without a path don't match, nor do abstract ones,
    // which are shown with an @.
    static const Regex inodeAndPath(R"(^(?:\S+ +){6}(\d+) (/.*)$)", Regex::MultilineOption);
    QStringList paths;
    for (const auto& socket : inodeAndPath.globalMatch(Files::readText(process + "/net/unix").value_or(""))) {
        if (descriptors.contains("socket:[" + socket.captured(1) + "]"))
            paths.append(socket.captured(2));
    }
    return paths;
}

} // namespace lumvane::UnixSockets
