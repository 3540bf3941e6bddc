/*
 * Drives a runtime server with fuzz input over local socket pairs, with cat in place of each
 * program it is asked to launch. One event loop serves all inputs, while each input gets a new
 * server with a live terminal, a bystander subscribed to events, and a client that carries out the
 * input's steps. At the end the client goes and the bystander must still get an answer, or the run
 * aborts.
 */
#include "runtime/EventLoop.h"
#include "runtime/LocalSocket.h"
#include "runtime/Server.h"

#include <asio/io_context.hpp>

#include <sstream>
#include <sys/socket.h>
#include <thread>

using namespace lumvane;
using namespace lumvane::runtime;
using namespace std::chrono_literals;

namespace {

// Whatever the input asks to run, ssh included, is cat.
pid_t spawnCat(Launch launch)
{
    launch.argv = {"/bin/cat"};
    launch.environment = {};
    return spawn(launch);
}

Environment homeless()
{
    Environment environment;
    environment.set("HOME", "/dev/null");
    return environment;
}

class Connection {
public:
    Connection(Server& server, std::string_view opening)
        : m_loop(server.loop())
    {
        auto [ours, theirs] = LocalSocket::pair();
        m_socket = std::move(ours);
        server.accept(std::move(theirs));
        send(opening);
    }

    /// Returns what the server has said since.
    std::string send(std::string_view bytes)
    {
        ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);
        // Runs the handlers that are ready and returns without waiting, so a reply that takes
        // longer is picked up by a later call.
        m_loop.context().poll();
        std::array<char, 65536> buffer;
        const ssize_t count = ::recv(m_socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        // With nothing to read, recv gives -1, which becomes an empty string here.
        return {buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0))};
    }

private:
    EventLoop& m_loop;
    Descriptor m_socket;
};

std::string requestFrame(const std::string& method, const std::string& params)
{
    // The parts are joined without escaping, so fuzzed text can also break the JSON itself.
    return Frame{0, Frame::Kind::data, R"({"id":2,"method":")" + method + R"(","params":)" + params + "}"}.encoded();
}

} // namespace

// Whatever one client sends, the server lives and answers another. Each line of the input is a step, chosen by its
// first character, so that mutations get past the framing; "@" stands for the address of a live terminal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static EventLoop loop(spawnCat);
    // The explicit length of 8 keeps the two NUL bytes, at which the literal would otherwise end.
    const std::string opening = std::string("HOME=/\0\0", 8) + Rpc::helloLine();
    Server server(loop, homeless());
    const std::string address = server.run({.launch = {}}).record()["address"];
    Connection bystander(server, opening + requestFrame("events.subscribe", "{}"));
    std::optional<Connection> client(std::in_place, server, opening);

    bool waited = false;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(input, line);) {
        if (const auto mark = line.find('@'); mark != line.npos)
            line.replace(mark, 1, address);
        // Three characters make line[1], line[2] and substr(3) valid below; an empty line becomes
        // three blanks and so a request with an empty method.
        line.resize(std::max<std::size_t>(line.size(), 3), ' ');
        const std::string rest = line.substr(1);
        const auto blank = std::min(rest.find(' '), rest.size());
        switch (line.front()) {
        case 'f':
            // "f12abc" gives 1, kind 2 and the payload "abc".
            client->send(Frame{line[1] & 3U, static_cast<Frame::Kind>(line[2] & 7), line.substr(3)}.encoded());
            break;
        case 'r':
            client->send(rest + '\n');
            break;
        case 'n':
            client.emplace(server, line[1] == 'o' ? opening : rest);
            break;
        case 'w':
            // Sleeps at most once per input, so that many such steps don't slow the run.
            if (!std::exchange(waited, true))
                std::this_thread::sleep_for(12ms);
            loop.context().poll();
            break;
        default:
            // "xmachine.list {}" calls machine.list with {}.
            client->send(requestFrame(rest.substr(0, blank), rest.substr(blank)));
        }
    }

    client.reset();
    std::string answer = bystander.send(requestFrame("machine.list", "{}"));
    // Events may arrive ahead of the answer, so the replies are gathered until it shows up.
    for (int tries = 0; answer.find("\"machines\":") == answer.npos; ++tries) {
        if (tries == 1000)
            std::abort();
        answer += bystander.send({});
    }
    return 0;
}
