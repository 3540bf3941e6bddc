#include "runtime/Dial.h"

#include "runtime/Files.h"
#include "runtime/Launch.h"
#include "runtime/LocalSocket.h"
#include "wire/FrameDecoder.h"

#include <sys/wait.h>
#include <thread>

namespace lumvane::runtime::Dial {

using namespace std::chrono_literals;

namespace {

/// Returns once the server listens, or has found that another one holds the socket.
void startServer(Environment environment)
{
    // The server changes to the root folder, where a relative socket would mean another place.
    environment.set("QX_SOCKET", environment.socket());
    auto [ours, theirs] = LocalSocket::pair();
    const pid_t pid = spawn({.argv = {std::filesystem::read_symlink(Files::runningProgram), "server", "start"},
                             .environment = std::move(environment),
                             .streams = {-1, -1, theirs.get()}});
    theirs = Descriptor();
    const std::string complaint = Files::readAll(ours.get());
    ::waitpid(pid, nullptr, 0);
    if (!complaint.empty())
        throw Failure("system", complaint.substr(0, complaint.find('\n')));
}

} // namespace

Descriptor running(const Environment& environment, Route route)
{
    Descriptor socket = LocalSocket::connect(environment.socket());
    // A server on its way out closes the connection without the greeting.
    if (!socket || Files::readSome(socket.get()).empty())
        return Descriptor();
    std::string opening;
    for (const auto& entry : environment.entries())
        opening += entry + '\0';
    const bool sent = route == Route::socket
        ? Files::writeAll(socket.get(), opening + '\0')
        : Files::writeAll(socket.get(), opening) && LocalSocket::sendStandardStreams(socket, '\0');
    return sent ? std::move(socket) : Descriptor();
}

Descriptor startingIfNeeded(const Environment& environment, Route route)
{
    constexpr auto longestWait = 5s;
    for (auto wait = 0ms; wait < longestWait; wait = wait * 2 + 1ms) {
        if (Descriptor socket = running(environment, route))
            return socket;
        std::this_thread::sleep_for(wait);
        startServer(environment);
    }
    throw Failure("unreachable", "The Lumvane Runtime doesn't answer at " + environment.socket().string() + ".");
}

Json call(const Descriptor& server, std::string_view method, Json params)
{
    const Frame request{0, Frame::Kind::data, Rpc::text(Rpc::request(2, method, std::move(params)))};
    Files::writeAll(server.get(), Rpc::helloLine() + request.encoded());
    std::string received;
    for (std::string chunk; !(chunk = Files::readSome(server.get())).empty();) {
        received += chunk;
        const auto helloEnd = received.find('\n');
        if (helloEnd == received.npos)
            continue;
        if (const auto frames = FrameDecoder().append(received.substr(helloEnd + 1)); !frames.empty())
            return Rpc::result(Rpc::parse(frames.front().payload));
    }
    throw Failure("unreachable", "The Lumvane Runtime didn't answer.");
}

} // namespace lumvane::runtime::Dial
