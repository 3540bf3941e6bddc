/*
 * Speaks the runtime's protocol over two pipes to a bridge process, on the caller's thread and
 * without any reading in the background. Requests are written at once; replies, events and output
 * are read and sorted into the members only while await runs, which the other waiting methods
 * build on. A reply is kept under its id until outcome takes it, and an attach reply also opens
 * the account in m_owed that output frames on its channel need.
 */
#include "Peer.h"

#include "Session.h"
#include "runtime/Files.h"
#include "runtime/Launch.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>

namespace lumvane::runtime {

namespace {

/// The reading end and the writing end.
std::pair<Descriptor, Descriptor> makePipe()
{
    int ends[2];
    // Close-on-exec keeps our ends out of the bridge, which would otherwise hold its own input
    // open and never see it end.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw systemFailure("make a pipe");
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

} // namespace

Peer::Peer(const Environment& environment)
{
    // Writing to a bridge that has ended then fails with an error and doesn't kill the test
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    {
        // The bridge's ends are closed here when the block ends. If its output stayed open on our
        // side, receive would never see the end of it.
        Descriptor itsInput;
        Descriptor itsOutput;
        std::tie(itsInput, m_input) = makePipe();
        std::tie(m_output, itsOutput) = makePipe();
        m_bridge = spawn({.argv = {Session::program(), "connect"},
                          .environment = environment,
                          .streams = {itsInput.get(), itsOutput.get(), -1}});
    }
    write(Rpc::helloLine());
    // The answer to the hello is bare JSON and not a frame, so it bypasses the decoder.
    m_hello = Json::parse(receive());
}

Peer::~Peer()
{
    ::kill(m_bridge, SIGKILL);
    ::waitpid(m_bridge, nullptr, 0);
}

int Peer::ask(std::string_view method, Json params)
{
    // The count starts at 1, so the first request has id 2 and can't be confused with the hello's
    // 1.
    send({0, Frame::Kind::data, Rpc::text(Rpc::request(++m_lastId, method, std::move(params)))});
    return m_lastId;
}

Json Peer::outcome(int id)
{
    await([&] { return m_outcomes.contains(id); });
    // The reply is removed, so an id can be asked for once; a second try would wait in vain.
    return m_outcomes.extract(id).mapped();
}

Json Peer::call(std::string_view method, Json params)
{
    return Rpc::result(outcome(ask(method, std::move(params))));
}

std::string Peer::refusal(std::string_view method, Json params)
{
    return outcome(ask(method, std::move(params))).value("/error/data/kind"_json_pointer, "");
}

std::string Peer::run(const std::string& line, Json params)
{
    params["line"] = line;
    return call("terminal.run", std::move(params)).at("address");
}

std::string Peer::read(const std::string& address, int lines)
{
    return call("terminal.read", {{"terminal", address}, {"lines", lines}}).at("text");
}

std::string Peer::awaitText(const std::string& address, std::string_view text)
{
    std::string screen;
    // Each try is a request of its own, and the last screen is kept for the error.
    if (!test::waitUntil([&] { return (screen = read(address)).find(text) != screen.npos; }))
        throw std::runtime_error("No \"" + std::string(text) + "\" in:\n" + screen);
    return screen;
}

std::uint32_t Peer::attach(const std::string& address, int columns, int rows, bool observe)
{
    return call("terminal.attach",
                {{"terminal", address}, {"cols", columns}, {"rows", rows}, {"history", 2000}, {"observe", observe}})
        .at("channel");
}

Json Peer::takeEvent(std::string_view type, const std::string& address)
{
    const auto matches = [&](const Json& event) { return event["type"] == type && event["terminal"] == address; };
    // Events that don't match stay queued in order, so tests may take them in another order than
    // they came.
    await([&] { return std::ranges::any_of(events, matches); });
    const auto found = std::ranges::find_if(events, matches);
    Json data = found->at("data");
    events.erase(found);
    return data;
}

void Peer::write(std::string_view bytes)
{
    Files::writeAll(m_input.get(), bytes);
}

void Peer::await(const std::function<bool()>& condition)
{
    // What has already arrived is enough without a read. All frames of a chunk are handled before
    // the condition is checked again.
    while (!condition()) {
        const std::string chunk = receive();
        if (chunk.empty())
            throw std::runtime_error("The connection ended");
        for (const Frame& frame : m_decoder.append(chunk))
            handle(frame);
    }
}

void Peer::awaitOutput(std::uint32_t channel, std::string_view text)
{
    std::size_t searched = 0;
    await([&] {
        const std::string& bytes = output[channel];
        // Steps back by the text's length to find a text split between chunks: with 100 bytes
        // searched and 8 wanted it starts at 92. With 3 searched it starts at 0, as min prevents
        // an underflow.
        const std::size_t from = searched - std::min(searched, text.size());
        searched = bytes.size();
        return bytes.find(text, from) != bytes.npos;
    });
}

void Peer::awaitEnd()
{
    while (!receive().empty()) { }
}

std::string Peer::receive()
{
    constexpr int patience = 60'000;
    pollfd waiting{m_output.get(), POLLIN, 0};
    // poll also returns when the other side closes; the read then gives nothing, and that empty
    // string is how callers recognise the end.
    if (TEMP_FAILURE_RETRY(::poll(&waiting, 1, patience)) != 1)
        throw std::runtime_error("The runtime fell silent");
    return Files::readSome(m_output.get());
}

void Peer::handle(const Frame& frame)
{
    constexpr std::size_t creditStep = 65536;
    if (frame.channel == 0 || frame.channel == m_eventChannel)
        return handleMessage(Json::parse(frame.payload));
    if (!m_owed.contains(frame.channel))
        throw std::runtime_error("A frame came before the reply that names its channel");
    if (frame.kind == Frame::Kind::close) {
        closedChannels.insert(frame.channel);
        return;
    }
    output[frame.channel] += frame.payload;
    // Counts the bytes not yet credited. After 40000 and 30000 the sum of 70000 passes 65536, so
    // 70000 is returned and the count restarts at 0. With returnsCredits off it just grows, and
    // the sender gets nothing back.
    std::size_t& owed = m_owed[frame.channel] += frame.payload.size();
    if (returnsCredits && owed >= creditStep)
        send(Frame::credit(frame.channel, static_cast<std::int64_t>(std::exchange(owed, 0))));
}

void Peer::handleMessage(const Json& message)
{
    if (message.contains("id")) {
        m_outcomes[message["id"]] = message;
        const Json& result = Rpc::member(message, "result");
        // Subscribing and attaching both return a channel; only a reply that also lists terminals
        // names the one for events.
        if (result.contains("channel") && result.contains("terminals"))
            m_eventChannel = result["channel"];
        else if (result.contains("channel"))
            m_owed[result["channel"]] = 0;
    } else if (message.at("method") == "event") {
        events.push_back(message.at("params"));
    } else {
        relisted = message.at("params").at("terminals");
    }
}

} // namespace lumvane::runtime
