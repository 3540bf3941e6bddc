#include "runtime/Commands.h"

#include "crash/CrashHandler.h"
#include "runtime/Dial.h"
#include "runtime/EventLoop.h"
#include "runtime/Files.h"
#include "runtime/Server.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

namespace lumvane::runtime::Commands {

namespace {

using Arguments = std::span<const std::string>;

constexpr int usageStatus = 2;
constexpr std::string_view usage = R"(Usage:
  lumvane-runtime connect                       speak the protocol on standard input and output
  lumvane-runtime label TERMINAL KEY=VALUE...   label a terminal
  lumvane-runtime exec PROGRAM [ARGUMENT...]    run a program on the runtime's behalf
  lumvane-runtime server start                  start the session's server
  lumvane-runtime server restart                replace the server once no terminal is live
  lumvane-runtime --lumvane-install-bundle PROGRAM TARGET
  lumvane-runtime --version
)";

void copyAll(int from, int to)
{
    for (std::string chunk; !(chunk = Files::readSome(from)).empty();) {
        if (!Files::writeAll(to, chunk))
            return;
    }
}

bool isPipeOrSocket(int descriptor)
{
    struct stat status{};
    return ::fstat(descriptor, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// The server reads and writes our streams itself, which spares every key press two trips through this process. Returns
// whether it was the end of the input that ended the connection, as does relay().
bool handOver()
{
    const Descriptor server = Dial::startingIfNeeded(Environment::current(), Dial::Route::standardStreams);
    Files::readAll(server.get());
    pollfd input{STDIN_FILENO, POLLRDHUP, 0};
    return ::poll(&input, 1, 0) == 1;
}

// For a file, which the server can't wait for, or a terminal, which it would leave non-blocking.
bool relay()
{
    const int server = Dial::startingIfNeeded(Environment::current(), Dial::Route::socket).release();
    static std::atomic<bool> inputEnded = false;
    std::thread([server] {
        copyAll(STDIN_FILENO, server);
        inputEnded = true;
        ::shutdown(server, SHUT_WR);
    }).detach();
    copyAll(server, STDOUT_FILENO);
    return inputEnded;
}

// The application shows this as the reason why the link ended, and adds the full stop itself.
int connect(Arguments)
{
    try {
        std::signal(SIGPIPE, SIG_IGN);
        if (!(isPipeOrSocket(STDIN_FILENO) && isPipeOrSocket(STDOUT_FILENO) ? handOver() : relay()))
            throw Failure("closed", "The Lumvane Runtime connection closed.");
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::string_view message = error.what();
        if (message.ends_with('.'))
            message.remove_suffix(1);
        Files::writeAll(STDERR_FILENO, Rpc::text({{"error", {{"message", message}}}}) + '\n');
        return EXIT_FAILURE;
    }
}

// The child is nobody's descendant for long, so ending the caller's process tree doesn't reach it.
int startServer(Arguments)
{
    const Environment environment = Environment::current();
    const pid_t child = ::fork();
    if (child < 0)
        throw systemFailure("start the server");
    if (child > 0)
        return EXIT_SUCCESS;
    ::setsid();
    crash::CrashHandler::install({"lumvane-runtime", LUMVANE_RUNTIME_VERSION});

    EventLoop loop;
    auto listener = Listener::claim(loop, environment.socket());
    if (!listener)
        return EXIT_SUCCESS;
    Server server(loop, environment);
    server.serve(std::move(listener));
    // Whoever started us reads our complaints to their end, which tells that we listen.
    const Descriptor nowhere(::open("/dev/null", O_RDWR | O_CLOEXEC));
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(nowhere.get(), stream);
    loop.run();
    return EXIT_SUCCESS;
}

int restartServer(Arguments)
{
    if (const Descriptor server = Dial::running(Environment::current()))
        Dial::call(server, "server.restart", Json::object());
    return EXIT_SUCCESS;
}

int label(Arguments arguments)
{
    Labels labels;
    for (const std::string& pair : arguments.subspan(1)) {
        const auto equals = pair.find('=');
        if (equals == pair.npos || equals == 0)
            throw invalid("\"" + pair + "\" isn't of the form KEY=VALUE.");
        labels[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    const Descriptor server = Dial::running(Environment::current());
    if (!server)
        throw Failure("unreachable", "The Lumvane Runtime isn't running.");
    Dial::call(server, "terminal.label", {{"terminal", arguments.front()}, {"labels", labels}});
    return EXIT_SUCCESS;
}

int exec(Arguments arguments)
{
    const auto words = pointersTo(arguments);
    ::execvp(words.front(), words.data());
    throw systemFailure("start " + arguments.front());
}

int install(Arguments arguments)
{
    const auto program = Files::read(arguments[0]);
    if (!program || program->empty())
        throw Failure("no_program", "There is no program at " + arguments[0] + ".");
    Files::replace(arguments[1], *program, 0755);
    return EXIT_SUCCESS;
}

int version(Arguments)
{
    return Files::writeAll(STDOUT_FILENO, "lumvane-runtime " LUMVANE_RUNTIME_VERSION "\n") ? EXIT_SUCCESS
                                                                                           : EXIT_FAILURE;
}

struct Command {
    std::vector<std::string> words;
    std::size_t leastArguments;
    std::size_t mostArguments;
    int (*action)(Arguments);
};

constexpr std::size_t any = SIZE_MAX;
const Command commands[] = {
    {{"connect"}, 0, 0, connect},
    {{"label"}, 2, any, label},
    {{"exec"}, 1, any, exec},
    {{"server", "start"}, 0, 0, startServer},
    {{"server", "restart"}, 0, 0, restartServer},
    {{"--lumvane-install-bundle"}, 2, 2, install},
    {{"--version"}, 0, 0, version},
};

int dispatch(Arguments all)
{
    for (const Command& command : commands) {
        const std::size_t length = command.words.size();
        if (all.size() < length || !std::ranges::equal(all.first(length), command.words))
            continue;
        const Arguments arguments = all.subspan(length);
        if (arguments.size() >= command.leastArguments && arguments.size() <= command.mostArguments)
            return command.action(arguments);
    }
    Files::writeAll(STDERR_FILENO, usage);
    return usageStatus;
}

} // namespace

int run(const std::vector<std::string>& arguments)
{
    try {
        return dispatch(arguments);
    } catch (const std::exception& error) {
        Files::writeAll(STDERR_FILENO, std::string(error.what()) + '\n');
        return EXIT_FAILURE;
    }
}

} // namespace lumvane::runtime::Commands
