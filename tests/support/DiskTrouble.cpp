/*
 * Makes writes fail for real by changing a folder or a limit of the process, and puts back in the
 * destructor what the constructor found. For a folder, the effective user decides the means once,
 * and undoing it and the wording of the error follow that choice.
 */
#include "support/DiskTrouble.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumvane::test::DiskTrouble {
namespace {

bool setImmutable(const QString& folder, bool immutable)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    // Setting replaces the whole set of flags, so the present ones are read first and written back
    // only if that succeeded.
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString folder)
    : m_folder(std::move(folder))
    , m_asRoot(::geteuid() == 0)
{
    if (m_asRoot) {
        m_set = setImmutable(m_folder, true);
        return;
    }
    struct stat status{};
    const QByteArray path = QFile::encodeName(m_folder);
    // Takes every write bit away, so 0755 becomes 0555. The mode kept for the destructor includes
    // the setuid, setgid and sticky bits.
    m_set = ::stat(path.constData(), &status) == 0 && ::chmod(path.constData(), status.st_mode & ~0222) == 0;
    m_mode = status.st_mode & 07777;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_set && m_asRoot)
        setImmutable(m_folder, false);
    else if (m_set)
        ::chmod(QFile::encodeName(m_folder).constData(), m_mode);
}

QString ReadOnlyFolder::reason() const
{
    return qt_error_string(m_asRoot ? EPERM : EACCES);
}

FullDisk::FullDisk(qint64 bytes)
{
    // Past the limit, a write fails with EFBIG, as long as the signal that would end the process is ignored.
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    const rlimit limit{.rlim_cur = rlim_t(bytes), .rlim_max = m_before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
}

} // namespace lumvane::test::DiskTrouble
