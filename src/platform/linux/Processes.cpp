/*
 * Answers questions about running processes from the text files and links under /proc, plus
 * signals. Two helpers do most of the work: one reads a whole file, the other parses the stat
 * line, and a process that is gone or has ended comes back as an empty optional instead of an
 * error. A snapshot of all processes is built from a listing of /proc, and processor use comes
 * from comparing two such snapshots. Nothing is cached between calls, so each answer may be
 * outdated once it is returned, and a pid seen in one step can be gone in the next.
 */
#include "platform/Processes.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"

#include <QFile>
#include <QHash>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lumvane::Processes {
namespace {

constexpr Pid initPid = 1;

// What `/proc/<pid>/stat` says of a living process.
struct Info {
    // Times are in clock ticks and memory in pages, as the kernel gives them; the callers convert
    // with sysconf.
    Pid parent = 0;
    Pid session = 0;
    dev_t terminal = 0;
    qint64 startTicks = 0;
    qint64 busyTicks = 0;
    qint64 residentPages = 0;
};

QByteArray pathOf(Pid pid, const char* entry)
{
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

// These files report size 0, so they are read until they end.
std::optional<QByteArray> read(Pid pid, const char* entry)
{
    // The descriptor must not leak into programs started meanwhile, hence O_CLOEXEC.
    const int descriptor = ::open(pathOf(pid, entry).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray bytes;
    std::array<char, 4096> buffer;
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer.data(), buffer.size())) > 0)
        bytes.append(buffer.data(), count);
    ::close(descriptor);
    // A process can end between open and read, which makes the read fail; what was gathered until
    // then is thrown away.
    return count < 0 ? std::nullopt : std::optional(bytes);
}

std::optional<Info> info(Pid pid)
{
    // Positions are counted from the state, the first field after the name, so each is three less
    // than the field's number in proc(5): the start time, number 22 there, is 19 here.
    enum Field {
        stateField = 0,
        parentField = 1,
        sessionField = 3,
        terminalField = 4,
        userField = 11,
        systemField = 12,
        startField = 19,
        residentField = 21
    };

    // Zombies and dead processes still have a stat file, but they give nothing here, so the
    // functions built on this treat them as gone.
    const auto stat = read(pid, "stat");
    if (!stat)
        return {};
    // The program's name comes first, in parentheses, and may hold anything.
    const auto fields = stat->mid(stat->lastIndexOf(')') + 2).split(' ');
    // The size is checked against the last field used, so the lookups below can't run past the
    // end.
    if (fields.size() <= residentField || fields[stateField] == "Z" || fields[stateField] == "X")
        return {};
    // The terminal goes through 64 bits and then to an unsigned 32-bit number, so that a high bit
    // isn't spread as a sign.
    return Info{fields[parentField].toInt(),
                fields[sessionField].toInt(),
                static_cast<quint32>(fields[terminalField].toLongLong()),
                fields[startField].toLongLong(),
                fields[userField].toLongLong() + fields[systemField].toLongLong(),
                fields[residentField].toLongLong()};
}

std::optional<QByteArrayList> nulTerminatedStrings(Pid pid, const char* entry)
{
    const auto bytes = read(pid, entry);
    if (!bytes)
        return {};
    // Each string ends with a null byte, so "a\0b\0" splits into "a", "b" and an empty piece. Only
    // that last piece is dropped, and empty arguments are kept. An empty file gives an empty list.
    auto strings = bytes->split('\0');
    if (strings.last().isEmpty())
        strings.removeLast();
    return strings;
}

// Of a process known to live, which a listing of them all has just read.
std::optional<QString> nameOf(Pid pid)
{
    const auto line = read(pid, "comm");
    if (!line || line->isEmpty())
        return {};
    // The kernel ends the name with a newline.
    return QString::fromUtf8(line->chopped(1));
}

std::optional<QStringList> argumentsOf(Pid pid)
{
    const auto strings = nulTerminatedStrings(pid, "cmdline");
    if (!strings)
        return {};
    QStringList words;
    for (const auto& string : *strings)
        words.append(QString::fromUtf8(string));
    return words;
}

std::optional<QString> linkTarget(const QByteArray& link)
{
    std::error_code error;
    // With an error code the call doesn't throw, so a vanished process or a link that may not be
    // read simply gives nothing.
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
    // The last term borrows a second when the nanoseconds would go negative: 100.2 s now and 10.7
    // s of uptime give 100 - 10 - 1 = 89, which is 89.5 rounded down.
    return QDateTime::fromSecsSinceEpoch(now.tv_sec - uptime.tv_sec - (now.tv_nsec < uptime.tv_nsec), Qt::UTC);
}

struct Reading {
    Info info;
    // Taken for each process by itself, because reading them all takes time and the share must be
    // divided by that process's own interval.
    std::chrono::steady_clock::time_point at;
};

QHash<Pid, Reading> readAll()
{
    QHash<Pid, Reading> readings;
    for (const Pid pid : all()) {
        // Processes that ended since the listing are left out.
        if (const auto process = info(pid))
            readings.insert(pid, {*process, std::chrono::steady_clock::now()});
    }
    return readings;
}

// 100 means one processor fully used, so several threads can exceed it: 50 ticks at 100 a second,
// over 0.25 s, give 200. The two readings must be from different moments, since their distance is
// the divisor.
double percentBusy(const Reading& before, const Reading& after)
{
    const double busy = double(after.info.busyTicks - before.info.busyTicks) / double(::sysconf(_SC_CLK_TCK));
    return 100 * busy / std::chrono::duration<double>(after.at - before.at).count();
}

std::optional<qint64> proportionalBytes(Pid pid)
{
    // Stays empty if neither line turns up, as when the file can't be read, so that memory() can
    // tell this from zero and fall back to resident pages.
    std::optional<qint64> bytes;
    for (const auto& line : read(pid, "smaps_rollup").value_or("").split('\n')) {
        // The values are in kB and are added up: a Pss of 2000 and a SwapPss of 100 give 2100 *
        // 1024 = 2150400 bytes.
        if (line.startsWith("Pss:") || line.startsWith("SwapPss:"))
            bytes = bytes.value_or(0) + line.simplified().split(' ').value(1).toLongLong() * 1024;
    }
    return bytes;
}

// Not the executable, which for many tools is a file named after its version.
QString programPath(Pid pid)
{
    const QString shortName = nameOf(pid).value_or("");
    const QStringList words = argumentsOf(pid).value_or(QStringList());
    // A script comes after its interpreter.
    for (const QString& word : words.mid(0, 2)) {
        // For "python3 /usr/bin/foo" with the short name "foo", the second word wins.
        if (Paths::lastComponent(word) == shortName)
            return word;
    }
    const QString first = words.value(0);
    // Some processes overwrite their arguments with a status text. A first word with a space in it
    // that is no existing file is taken for one, and the short name is used.
    const bool isTitle = first.contains(u' ') && !Files::exists(first);
    return first.isEmpty() || isTitle ? shortName : first;
}

Sample placeOf(Pid pid, const Info& info)
{
    // Memory and processor use are left for sample() to fill in.
    return {.parent = info.parent, .path = programPath(pid), .directory = cwd(pid), .hasTerminal = info.terminal != 0};
}

// The ports of the listening sockets, by what a descriptor's link calls them.
QHash<QString, int> listeningSockets()
{
    enum Column { addressColumn = 1, stateColumn = 3, inodeColumn = 9 };
    constexpr auto listening = "0A";

    QHash<QString, int> ports;
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        // Read through this process's own entry, so the tables show its own network namespace.
        for (const auto& line : read(::getpid(), table).value_or("").split('\n')) {
            const auto columns = line.simplified().split(' ');
            // The heading line has no such state and drops out here too. The port is the last four
            // hexadecimal digits of the address: "0100007F:1F90" gives 1F90, which is 8080.
            if (columns.size() > inodeColumn && columns[stateColumn] == listening)
                ports.insert("socket:[" + columns[inodeColumn] + ']',
                             columns[addressColumn].right(4).toInt(nullptr, 16));
        }
    }
    return ports;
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
        // Names that aren't numbers, such as "self", leave the pid at 0 and are skipped.
        std::from_chars(number.data(), number.data() + number.size(), pid);
        if (pid > 0)
            pids.append(pid);
    }
    return pids;
}

bool isAlive(Pid pid)
{
    // Zero and negative numbers would make kill ask about groups.
    if (pid <= 0)
        return false;
    // Other users' processes can be hidden from /proc.
    if (::kill(pid, 0) != 0)
        return errno == EPERM;
    // Signal 0 also succeeds for a zombie, so the state has to be looked at as well.
    return info(pid).has_value();
}

std::optional<Pid> parent(Pid pid)
{
    const auto process = info(pid);
    // Init and the kernel's 0 count as no parent, which is also what ends the walk in ancestors().
    if (!process || process->parent <= initPid)
        return {};
    return process->parent;
}

QList<Pid> ancestors(Pid pid, int limit)
{
    // The process itself comes first and counts towards the limit. If 300 was started by 200, and
    // 200 by init, the result is 300, 200.
    QList<Pid> chain{pid};
    while (chain.size() < limit) {
        const auto next = parent(chain.last());
        if (!next)
            break;
        chain.append(*next);
    }
    return chain;
}

std::optional<std::chrono::nanoseconds> wantedTime(Pid pid)
{
    const auto process = info(pid);
    if (!process)
        return std::nullopt;
    // Nanoseconds on a processor, then waiting for one, then the number of turns.
    const QByteArrayList times = read(pid, "schedstat").value_or("").trimmed().split(' ');
    // "5000000 2000000 31" gives 7 ms. Without that file the split yields a single empty piece,
    // and the coarser ticks are used, which leave out the waiting.
    if (times.size() == 3)
        return std::chrono::nanoseconds(times[0].toLongLong() + times[1].toLongLong());
    return std::chrono::nanoseconds(process->busyTicks * 1'000'000'000 / ::sysconf(_SC_CLK_TCK));
}

std::optional<qint64> timesSlept(Pid pid)
{
    constexpr QByteArrayView field = "voluntary_ctxt_switches:";
    for (const QByteArray& line : read(pid, "status").value_or("").split('\n')) {
        bool number = false;
        // The line must begin with the field, so "nonvoluntary_ctxt_switches:" isn't mistaken for
        // it.
        if (const qint64 times = line.mid(field.size()).trimmed().toLongLong(&number); line.startsWith(field) && number)
            return times;
    }
    return std::nullopt;
}

std::optional<qint64> residentBytes(Pid pid)
{
    const auto process = info(pid);
    return process ? std::optional(qint64(process->residentPages) * ::sysconf(_SC_PAGESIZE)) : std::nullopt;
}

std::optional<QDateTime> started(Pid pid)
{
    const auto process = info(pid);
    if (!process)
        return {};
    // Start ticks count from boot: 250 of them at 100 a second are 2500 ms after it.
    return bootTime().addMSecs(process->startTicks * 1000 / ::sysconf(_SC_CLK_TCK));
}

std::optional<Pid> session(Pid pid)
{
    const auto process = info(pid);
    return process ? std::optional(process->session) : std::nullopt;
}

std::optional<QString> tty(Pid pid)
{
    constexpr unsigned pseudoTerminals = 136;

    const auto process = info(pid);
    if (!process || process->terminal == 0)
        return {};
    // The kernel packs driver and number into one value: 34819 is 136 * 256 + 3, so it becomes
    // /dev/pts/3.
    const unsigned driver = major(process->terminal);
    const unsigned number = minor(process->terminal);
    if (driver == pseudoTerminals)
        return "/dev/pts/" + QString::number(number);
    // For other drivers sysfs has a link named by the two numbers, whose last component is the
    // device's name.
    const auto device = linkTarget("/sys/dev/char/" + QByteArray::number(driver) + ':' + QByteArray::number(number));
    if (!device)
        return {};
    return "/dev/" + device->section('/', -1);
}

std::optional<QString> name(Pid pid)
{
    // A zombie keeps its name after it has ended.
    return isAlive(pid) ? nameOf(pid) : std::nullopt;
}

std::optional<QString> executable(Pid pid)
{
    return linkTarget(pathOf(pid, "exe"));
}

std::optional<QStringList> arguments(Pid pid)
{
    return isAlive(pid) ? argumentsOf(pid) : std::nullopt;
}

std::optional<QString> environment(const QString& variable, Pid pid)
{
    // With the equals sign, asking for "PATH" can't match "PATHEXT=".
    const QByteArray prefix = variable.toUtf8() + '=';
    const auto entries = isAlive(pid) ? nulTerminatedStrings(pid, "environ") : std::nullopt;
    for (const auto& entry : entries.value_or(QByteArrayList())) {
        if (entry.startsWith(prefix))
            return QString::fromUtf8(entry.mid(prefix.size()));
    }
    return {};
}

std::optional<QString> cwd(Pid pid)
{
    return linkTarget(pathOf(pid, "cwd"));
}

QStringList openFiles(Pid pid)
{
    const QByteArray descriptors = pathOf(pid, "fd/");
    QStringList paths;
    // Descriptors closed since the listing have no target and are skipped.
    for (const QString& number : Files::list(descriptors)) {
        // Others are named like "socket:[123]" or "pipe:[456]".
        if (const auto target = linkTarget(descriptors + number.toLatin1()); target && target->startsWith(u'/'))
            paths.append(*target);
    }
    return paths;
}

QMap<Pid, Sample> sample(std::chrono::milliseconds interval)
{
    CALLED_ON(worker);
    // This call sleeps through the interval, so it goes first, and places and memory are read
    // afterwards, close to the return. A process that appeared in between has no entry in it and
    // gets 0.
    const auto cpu = busy(interval);
    QMap<Pid, Sample> samples = places();
    const auto bytes = memory(samples.keys());
    // The pair holds references, so the assignments change the map itself.
    for (auto [pid, taken] : samples.asKeyValueRange()) {
        taken.bytes = bytes.value(pid);
        taken.cpu = cpu.value(pid);
    }
    return samples;
}

QMap<Pid, Sample> places()
{
    CALLED_ON(worker);
    QMap<Pid, Sample> found;
    for (const auto& [pid, now] : readAll().asKeyValueRange())
        found[pid] = placeOf(pid, now.info);
    return found;
}

QHash<Pid, double> busy(std::chrono::milliseconds interval)
{
    CALLED_ON(worker);
    // Stands in for a process without an earlier reading: no ticks used, at the moment the
    // measurement began. All the work of a newcomer is thus counted against the whole interval.
    const Reading unborn{{}, std::chrono::steady_clock::now()};
    const auto earlier = readAll();
    std::this_thread::sleep_for(interval);
    QHash<Pid, double> percents;
    for (const auto& [pid, now] : readAll().asKeyValueRange()) {
        const Reading before = earlier.value(pid, unborn);
        // A pid can be reused during the sleep. A different start time shows that, and the old
        // process's ticks must not be subtracted from the new one's.
        percents.insert(pid, percentBusy(before.info.startTicks == now.info.startTicks ? before : unborn, now));
    }
    return percents;
}

QHash<Pid, qint64> memory(const QList<Pid>& pids)
{
    CALLED_ON(worker);
    QHash<Pid, qint64> bytes;
    for (const Pid pid : pids) {
        // The proportional size splits shared pages among their users. Where it can't be read,
        // resident pages count shared memory in full.
        if (const auto process = info(pid))
            bytes.insert(pid, proportionalBytes(pid).value_or(process->residentPages * ::sysconf(_SC_PAGESIZE)));
    }
    return bytes;
}

QMap<Pid, QList<int>> listeningPorts()
{
    const auto sockets = listeningSockets();
    // Spares the walk over every process's descriptors when nobody listens.
    if (sockets.isEmpty())
        return {};
    QMap<Pid, QList<int>> listeners;
    for (const Pid pid : all()) {
        const QByteArray descriptors = pathOf(pid, "fd/");
        // A set, since one process often listens on the same port for IPv4 and IPv6; it also sorts
        // the ports.
        std::set<int> ports;
        for (const QString& number : Files::list(descriptors)) {
            // Links that aren't listening sockets look up as 0, which is never a listening port.
            if (const int port = sockets.value(linkTarget(descriptors + number.toLatin1()).value_or("")))
                ports.insert(port);
        }
        if (!ports.empty())
            listeners.insert(pid, {ports.begin(), ports.end()});
    }
    return listeners;
}

// True means that the signal was sent or that there is no such process to end, not that it has
// ended by now.
bool terminate(Pid pid)
{
    // To `kill`, zero and negative numbers mean whole groups of processes.
    return pid <= 0 || ::kill(pid, SIGTERM) == 0 || errno == ESRCH;
}

} // namespace lumvane::Processes
