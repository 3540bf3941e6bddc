#include "runtime/Files.h"
#include "runtime/Launch.h"
#include "runtime/Peer.h"
#include "runtime/Session.h"
#include "support/Bench.h"
#include "support/ColouredLog.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>

namespace lumvane::runtime {
namespace {

constexpr int columns = 200;
constexpr int rows = 50;
const Json sized{{"size", {{"cols", columns}, {"rows", rows}}}};
const std::string printLog = "cat log; echo THE-END; cat";
// Prints the log as it is, its lines ending in CR LF, with the terminal's output processing off: the terminal gets the
// bytes that printLog gives over a log of bare line feeds. With the processing on, the kernel writes each line into the
// PTY on its own and wakes its worker for it, and how many of those half a million hand-offs batch up depends on where
// the worker and the reader run at the time rather than on the reader: a bare PTY took 250 or 500 ms from one round to
// the next, less on a busy machine than on a quiet one, and the runtime, busier with each read, came out faster than
// the PTY that it reads.
const std::string printLogAsIs = "stty -opost; cat log; echo THE-END; cat";
const std::string flood = "while :; do cat log; done";
const std::string echoKeys = "stty raw -echo; echo ready; cat";

void writeLog(const Session& session, std::size_t size)
{
    Files::replace(session.home / "log", bench::colouredLog(size), 0600);
}

// The log as a terminal shows it: each line ends in CR LF.
void writeLogAsShown(const Session& session, std::size_t size)
{
    std::string log;
    for (const char c : bench::colouredLog(size)) {
        if (c == '\n')
            log += '\r';
        log += c;
    }
    Files::replace(session.home / "log", log, 0600);
}

/// A program on a pseudo-terminal that does nothing but read it.
class BarePty {
public:
    BarePty(const Session& session, std::vector<std::string> argv)
        : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        ::unlockpt(m_master.get());
        const winsize size{rows, columns, 0, 0};
        ::ioctl(m_master.get(), TIOCSWINSZ, &size);
        Environment environment = session.environment;
        environment.set("TERM", "xterm-256color");
        m_pid = spawn({std::move(argv), environment, session.home, ::ptsname(m_master.get())});
    }
    std::string terminal() const { return ::ptsname(m_master.get()); }

    ~BarePty()
    {
        ::killpg(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }

    void type(std::string_view keys) { Files::writeAll(m_master.get(), keys); }

    // Waits for `text`. A program that has drawn the end and gone quiet without it in sight is nudged once, after
    // five quiet seconds, and one quiet for a minute fails the benchmark rather than holding it.
    void awaitOutput(std::string_view text, const std::function<void()>& nudge = {})
    {
        int quietSeconds = 0;
        for (std::string seen; seen.find(text) == seen.npos;) {
            pollfd ready{m_master.get(), POLLIN, 0};
            if (TEMP_FAILURE_RETRY(::poll(&ready, 1, 1000)) == 0) {
                if (++quietSeconds == 5 && nudge)
                    nudge();
                if (quietSeconds == 60)
                    throw std::runtime_error("Nothing came for a minute, and \"" + std::string(text)
                                             + "\" never showed");
                continue;
            }
            quietSeconds = 0;
            const std::string chunk = Files::readSome(m_master.get());
            if (chunk.empty())
                throw std::runtime_error("The program ended early");
            seen = seen.substr(seen.size() - std::min(seen.size(), text.size())) + chunk;
        }
    }

private:
    Descriptor m_master;
    pid_t m_pid = 0;
};

class Tmux {
public:
    explicit Tmux(const Session& session)
        : m_session(session)
    {
        run({"start-server", ";", "set", "-g", "exit-empty", "off", ";", "set", "-g", "status", "off"});
    }
    ~Tmux() { run({"kill-server"}); }

    std::vector<std::string> words(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"tmux", "-f", "/dev/null", "-S", m_socket});
        return arguments;
    }
    std::string run(std::vector<std::string> arguments) const { return m_session.execute(words(arguments)).output; }
    void startDetached(const std::string& line) const
    {
        run({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), line});
    }
    pid_t serverPid() const { return std::stoi(run({"display-message", "-p", "#{pid}"})); }

private:
    static inline int s_count = 0;
    const Session& m_session;
    const std::string m_socket = m_session.home / ("tmux-" + std::to_string(++s_count));
};

// The key presses of one round.
struct Latency {
    std::vector<double> samples;

    void measure(const std::function<void()>& keyPress)
    {
        std::this_thread::sleep_for(1ms);
        samples.push_back(bench::milliseconds(keyPress, 1));
    }
    double percentile(std::size_t percent) const
    {
        std::vector<double> sorted = samples;
        std::ranges::sort(sorted);
        return sorted[sorted.size() * percent / 100];
    }
};

// Ours and theirs take turns at every key, so that both meet the same load, and the presses fall into rounds, each of
// which gives a ratio.
void compareEcho(const QString& title, bool flooded)
{
    const Session session;
    writeLog(session, 4 << 20);
    Peer peer(session.environment);
    const Tmux tmux(session);
    if (flooded) {
        peer.run(flood, sized);
        tmux.startDetached(flood);
    }
    const auto channel = peer.attach(peer.run(echoKeys), columns, rows);
    peer.awaitOutput(channel, "ready");
    BarePty attached(session, tmux.words({"new-session", echoKeys}));
    attached.awaitOutput("ready");

    constexpr int rounds = 7;
    constexpr int pressesInARound = 500;
    QList<double> ourMedians;
    QList<double> theirMedians;
    QList<double> ourTails;
    QList<double> theirTails;
    for (int round = 0; round < rounds; ++round) {
        Latency ours;
        Latency theirs;
        for (int press = 0; press < pressesInARound; ++press) {
            const std::string key = press % 2 ? "%" : "&";
            peer.output.clear();
            const auto ourPress = [&] {
                ours.measure([&] {
                    peer.send({channel, Frame::Kind::data, key});
                    peer.awaitOutput(channel, key);
                });
            };
            const auto theirPress = [&] {
                theirs.measure([&] {
                    attached.type(key);
                    attached.awaitOutput(key);
                });
            };
            // Whoever goes first meets a quieter machine: each goes first in every other round.
            if (round % 2 == 0) {
                ourPress();
                theirPress();
            } else {
                theirPress();
                ourPress();
            }
        }
        ourMedians << ours.percentile(50);
        theirMedians << theirs.percentile(50);
        ourTails << ours.percentile(99);
        theirTails << theirs.percentile(99);
    }
    const bench::Ratio medians = bench::ratio(ourMedians, theirMedians);
    bench::report(title + ", median", medians.ours, "ms");
    bench::report(title + ", median, against tmux", medians, bench::atMost(1));
    bench::report(title + ", 99th percentile, against tmux", bench::ratio(ourTails, theirTails), bench::atMost(1));
}

double residentMegabytes(pid_t pid)
{
    const std::string status = Files::read("/proc/" + std::to_string(pid) + "/status").value();
    return std::stod(status.substr(status.find(':', status.find("VmRSS")) + 1)) / 1024;
}

double processorMilliseconds(pid_t pid)
{
    clockid_t clock{};
    timespec time{};
    ::clock_getcpuclockid(pid, &clock);
    ::clock_gettime(clock, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

LUMVANE_BENCH(colouredLog)
{
    const Session session;
    writeLogAsShown(session, 32 << 20);
    Peer peer(session.environment);
    const Tmux tmux(session);

    const auto bare = bench::timed([&] { BarePty(session, {"sh", "-c", printLogAsIs}).awaitOutput("THE-END"); });
    const auto ours = bench::timed([&] {
        const auto channel = peer.attach(peer.run(printLogAsIs, sized), columns, rows);
        // Like the bare reader, this one keeps nothing.
        peer.await([&] {
            std::string& seen = peer.output[channel];
            if (seen.find("THE-END") != seen.npos)
                return true;
            seen.erase(0, seen.size() - std::min<std::size_t>(seen.size(), 8));
            return false;
        });
    });
    const auto theirs = bench::timed([&] {
        BarePty attached(session, tmux.words({"new-session", printLogAsIs}));
        // A client that fell behind is sometimes left with a stale screen until it is drawn again.
        attached.awaitOutput("THE-END", [&] { tmux.run({"refresh-client", "-t", attached.terminal()}); });
    });
    // Even so, a bare PTY's round varies by a quarter either way, so there are more rounds than elsewhere.
    const auto figures = bench::inRounds({bare, ours, theirs}, 21);
    const bench::Ratio throughOurs = bench::ratio(figures[1], figures[0]);
    bench::report(QString("32 MB of coloured log on a bare PTY, %1×%2").arg(columns).arg(rows), throughOurs.theirs,
                  "ms");
    bench::report("… through the runtime to a viewer, against the bare PTY", throughOurs, bench::atMost(1.25));
    bench::report("… through tmux, against the bare PTY", bench::ratio(figures[2], figures[0]));
}

LUMVANE_BENCH(keyEcho)
{
    compareEcho("Key echo", false);
    compareEcho("Key echo beside a flood", true);
}

LUMVANE_BENCH(hundredTerminals)
{
    const Session session;
    writeLog(session, 300 << 10);
    Peer peer(session.environment);
    const Tmux tmux(session);
    for (int i = 0; i < 100; ++i) {
        tmux.startDetached(printLog);
        peer.awaitText(peer.run(printLog, sized), "THE-END");
    }
    // The runtime looks at a terminal's foreground for a while after its last output.
    std::this_thread::sleep_for(3s);

    const double before = processorMilliseconds(peer.serverPid());
    std::this_thread::sleep_for(5s);
    bench::report("100 idle terminals, processor time of the runtime in 5 s",
                  processorMilliseconds(peer.serverPid()) - before, "ms", bench::atMost(1));
    const double ours = residentMegabytes(peer.serverPid());
    bench::report("100 terminals with full history", ours, "MB");
    bench::report("… against tmux's server", ours / residentMegabytes(tmux.serverPid()), "×", bench::atMost(1));
}

} // namespace
} // namespace lumvane::runtime
