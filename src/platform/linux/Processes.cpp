#include "platform/Processes.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lumvane::Processes {
namespace {

constexpr Pid initPid = 1;

// What `/proc/<pid>/stat` says of a living process.
struct Info {
    Pid parent = 0;
    dev_t terminal = 0;
    qint64 startTicks = 0;
};

QByteArray pathOf(Pid pid, const char* entry)
{
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

// These files report size 0, so they are read until they end.
std::optional<QByteArray> read(Pid pid, const char* entry)
{
    const int descriptor = ::open(pathOf(pid, entry).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray bytes;
    std::array<char, 4096> buffer;
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer.data(), buffer.size())) > 0)
        bytes.append(buffer.data(), count);
    ::close(descriptor);
    return count < 0 ? std::nullopt : std::optional(bytes);
}

std::optional<Info> info(Pid pid)
{
    enum Field { stateField = 0, parentField = 1, terminalField = 4, startField = 19 };

    const auto stat = read(pid, "stat");
    if (!stat)
        return {};
    // The program's name comes first, in parentheses, and may hold anything.
    const auto fields = stat->mid(stat->lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= startField || fields[stateField] == "Z" || fields[stateField] == "X")
        return {};
    return Info{fields[parentField].toInt(), static_cast<quint32>(fields[terminalField].toLongLong()),
                fields[startField].toLongLong()};
}

std::optional<QByteArrayList> nulTerminatedStrings(Pid pid, const char* entry)
{
    const auto bytes = isAlive(pid) ? read(pid, entry) : std::nullopt;
    if (!bytes)
        return {};
    auto strings = bytes->split('\0');
    if (strings.last().isEmpty())
        strings.removeLast();
    return strings;
}

std::optional<QString> linkTarget(const QByteArray& link)
{
    std::error_code error;
    const auto target = std::filesystem::read_symlink(link.constData(), error);
    return error ? std::nullopt : std::optional(QFile::decodeName(target.c_str()));
}

// In whole seconds, so that a process has the same start time on every poll.
QDateTime bootTime()
{
    timespec now{};
    timespec uptime{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_BOOTTIME, &uptime);
    return QDateTime::fromSecsSinceEpoch(now.tv_sec - uptime.tv_sec - (now.tv_nsec < uptime.tv_nsec), Qt::UTC);
}

} // namespace

QList<Pid> all()
{
    QList<Pid> pids;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string number = entry->path().filename();
        Pid pid = 0;
        std::from_chars(number.data(), number.data() + number.size(), pid);
        if (pid > 0)
            pids.append(pid);
    }
    return pids;
}

bool isAlive(Pid pid)
{
    if (pid <= 0)
        return false;
    // Other users' processes can be hidden from /proc.
    if (::kill(pid, 0) != 0)
        return errno == EPERM;
    return info(pid).has_value();
}

std::optional<Pid> parent(Pid pid)
{
    const auto process = info(pid);
    if (!process || process->parent <= initPid)
        return {};
    return process->parent;
}

QList<Pid> ancestors(Pid pid, int limit)
{
    QList<Pid> chain{pid};
    while (chain.size() < limit) {
        const auto next = parent(chain.last());
        if (!next)
            break;
        chain.append(*next);
    }
    return chain;
}

std::optional<QDateTime> started(Pid pid)
{
    const auto process = info(pid);
    if (!process)
        return {};
    return bootTime().addMSecs(process->startTicks * 1000 / ::sysconf(_SC_CLK_TCK));
}

std::optional<QString> tty(Pid pid)
{
    constexpr unsigned pseudoTerminals = 136;

    const auto process = info(pid);
    if (!process || process->terminal == 0)
        return {};
    const unsigned driver = major(process->terminal);
    const unsigned number = minor(process->terminal);
    if (driver == pseudoTerminals)
        return "/dev/pts/" + QString::number(number);
    const auto device = linkTarget("/sys/dev/char/" + QByteArray::number(driver) + ':' + QByteArray::number(number));
    if (!device)
        return {};
    return "/dev/" + device->section('/', -1);
}

std::optional<QString> name(Pid pid)
{
    const auto line = read(pid, "comm");
    if (!line || line->isEmpty())
        return {};
    return QString::fromUtf8(line->chopped(1));
}

std::optional<QStringList> arguments(Pid pid)
{
    const auto strings = nulTerminatedStrings(pid, "cmdline");
    if (!strings)
        return {};
    QStringList words;
    for (const auto& string : *strings)
        words.append(QString::fromUtf8(string));
    return words;
}

std::optional<QString> environment(const QString& variable, Pid pid)
{
    const QByteArray prefix = variable.toUtf8() + '=';
    for (const auto& entry : nulTerminatedStrings(pid, "environ").value_or(QByteArrayList())) {
        if (entry.startsWith(prefix))
            return QString::fromUtf8(entry.mid(prefix.size()));
    }
    return {};
}

std::optional<QString> cwd(Pid pid)
{
    return linkTarget(pathOf(pid, "cwd"));
}

bool terminate(Pid pid)
{
    // To `kill`, zero and negative numbers mean whole groups of processes.
    return pid <= 0 || ::kill(pid, SIGTERM) == 0 || errno == ESRCH;
}

} // namespace lumvane::Processes
