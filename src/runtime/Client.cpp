/*
 * Takes a connection through its opening and then passes frames to request methods or to channels.
 * Incoming bytes all enter through received(), whichever stream brings them, and the stage decides
 * who reads them. Outgoing frames go through send(), which enforces the backlog limit. Events are
 * the exception that may be dropped: they are held back from a slow client and made up for with a
 * full list once its output has drained.
 */
#include "runtime/Client.h"

#include "runtime/Methods.h"
#include "runtime/Server.h"

namespace lumvane::runtime {

namespace {

// Above 4 MiB of unread output events are held back; above 64 MiB the connection is closed.
constexpr std::size_t congestedBacklog = 4 << 20;
// Replies can't be dropped, so a client that asks and asks without reading is.
constexpr std::size_t largestBacklog = 64 << 20;

std::string response(const Json& id, Json outcome)
{
    outcome["jsonrpc"] = "2.0";
    outcome["id"] = id;
    return Rpc::text(outcome);
}

} // namespace

Client::Client(Server& server, Descriptor socket)
    : m_server(server)
    , m_socket(server.loop(), std::move(socket),
               {.received = [this](std::string_view bytes) { received(bytes); },
                .ended = [this] { close(); },
                .drained = [this] { drained(); },
                .handedOver = std::bind_front(&Client::takeOver, this)})
    , m_closer(server.loop())
{
    m_output->write("\n");
}

void Client::takeOver(Descriptor input, Descriptor output)
{
    // Accepted once, and only between the end of the environment and the hello. At any other
    // moment it would change streams in the middle of a conversation.
    if (m_stage != Stage::hello || m_handedInput)
        return close();
    try {
        m_handedInput.emplace(m_server.loop(), std::move(input),
                              Stream::Handlers{std::bind_front(&Client::received, this), [this] { close(); }});
        // From here on everything is written to the handed output, beginning with the answer to
        // the hello.
        m_output = &m_handedOutput.emplace(m_server.loop(), std::move(output),
                                           Stream::Handlers{.drained = [this] { drained(); }});
    } catch (const std::system_error&) {
        close();
    }
}

void Client::received(std::string_view bytes)
{
    // Relies on the order of the stages: both frames and closing end the loop. One read may hold
    // the whole opening and the first frames, so what is left over goes on to the decoder.
    while (!bytes.empty() && m_stage < Stage::frames)
        readOpening(bytes);
    if (m_stage != Stage::frames)
        return;
    for (const Frame& frame : m_decoder.append(bytes)) {
        // Handling a frame can close the client, and the frames decoded along with it must then be
        // ignored.
        if (m_stage == Stage::frames)
            handle(frame);
    }
    // What remains is an unfinished frame, which may not grow without bound.
    if (m_decoder.buffer().size() > Rpc::largestMessage)
        close();
}

void Client::readOpening(std::string_view& bytes)
{
    const std::size_t end = bytes.find(m_stage == Stage::environment ? '\0' : '\n');
    const std::size_t taken = end == bytes.npos ? bytes.size() : end + 1;
    // An entry may be spread over several reads. "A=1\0B=" completes "A=1" and keeps "B=" here
    // until its null byte arrives.
    m_entry += bytes.substr(0, end);
    bytes.remove_prefix(taken);
    // Counts the whole opening, separators included, so many small entries are limited as well as
    // one large one.
    m_openingSize += taken;
    if (m_openingSize > Rpc::largestMessage)
        return close();
    if (end == bytes.npos)
        return;

    const std::string entry = std::exchange(m_entry, {});
    if (m_stage == Stage::hello)
        answerHello(Rpc::parse(entry));
    else if (entry.empty())
        m_stage = Stage::hello;
    else
        m_environment.add(entry);
}

void Client::answerHello(const Json& hello)
{
    const Json& id = Rpc::member(hello, "id");
    if (Rpc::textMember(hello, "method") != "hello" || Rpc::member(Rpc::member(hello, "params"), "framed") != true) {
        m_output->write(response(id, Rpc::error(invalid("A connection must begin with a framed hello."))) + '\n');
        return close();
    }
    m_output->write(response(id, Rpc::success({{"version", LUMVANE_RUNTIME_VERSION}, {"pid", ::getpid()}})) + '\n');
    // Set after the answer, which is still a plain line; everything later is framed.
    m_stage = Stage::frames;
}

void Client::handle(const Frame& frame)
{
    // Channel 0 carries the requests and can't be closed. Frames for a channel that no longer
    // exists are dropped, since the client may have sent them before it heard of the end.
    if (frame.channel == 0) {
        if (frame.kind == Frame::Kind::data)
            handleRequest(Rpc::parse(frame.payload));
    } else if (frame.kind == Frame::Kind::close) {
        m_channels.erase(frame.channel);
    } else if (const auto found = m_channels.find(frame.channel); found != m_channels.end()) {
        found->second->handle(frame);
    }
}

void Client::handleRequest(const Json& request)
{
    // A method may reply long after the call, when the client is gone, so the reply holds only a
    // weak reference.
    const Rpc::Reply reply = [self = weak_from_this(), id = Rpc::member(request, "id")](Json outcome) {
        if (const auto client = self.lock())
            client->send(0, Frame::Kind::data, response(id, std::move(outcome)));
    };
    try {
        if (!request.is_object())
            throw invalid("A request must be a JSON object.");
        Methods::call({m_server, *this, Params(request).text("method"), Params(Rpc::member(request, "params")), reply});
    } catch (const Failure& failure) {
        // A Failure goes to the client as it is; other exceptions are wrapped as "system" errors,
        // so a failed request doesn't end the connection.
        reply(Rpc::error(failure));
    } catch (const std::exception& error) {
        reply(Rpc::error({"system", error.what()}));
    }
}

void Client::send(std::uint32_t channel, Frame::Kind kind, std::string_view payload)
{
    if (m_stage != Stage::frames)
        return;
    // Checked before the frame is added, so the backlog can pass the limit by one frame.
    if (m_output->backlog() > largestBacklog)
        return close();
    std::string bytes;
    appendFrame(bytes, channel, kind, payload);
    m_output->write(bytes);
}

bool Client::congested() const
{
    return m_output->backlog() > congestedBacklog;
}

std::uint32_t Client::subscribe()
{
    // Subscribing again returns the same channel. Numbers start at 1, which leaves 0 free to mean
    // none.
    if (m_eventChannel == 0)
        m_eventChannel = nextChannel();
    return m_eventChannel;
}

void Client::sendEvent(std::string_view notification)
{
    if (m_eventChannel == 0)
        return;
    // Once an event is missed, later ones are held back too, even if the backlog shrinks, because
    // they would follow a gap. Only resynchronize() ends this.
    m_missedEvents = m_missedEvents || congested();
    if (!m_missedEvents)
        send(m_eventChannel, Frame::Kind::data, notification);
}

void Client::resynchronize()
{
    // Cleared first, or sendEvent() would drop the list as well. If the client is still congested,
    // sendEvent() sets it again and the next drain retries.
    m_missedEvents = false;
    sendEvent(Rpc::text(Rpc::notification("missed", {{"terminals", m_server.records()}})));
}

void Client::addChannel(std::uint32_t number, std::unique_ptr<Channel> channel)
{
    m_channels[number] = std::move(channel);
}

void Client::closeChannel(std::uint32_t number, std::string_view description)
{
    send(number, Frame::Kind::close, description);
    // Destroys the channel, so one that asks for its own closing must not touch its members
    // afterwards.
    m_channels.erase(number);
}

void Client::drained()
{
    if (m_missedEvents)
        resynchronize();
    // The walk relies on clientCaughtUp() leaving its channel in the map.
    for (const auto& [number, channel] : m_channels)
        channel->clientCaughtUp();
}

// On the next turn, since whoever found out may be walking over the clients or their channels.
void Client::close()
{
    // Takes effect at once: until the removal nothing more is handled or sent.
    m_stage = Stage::closing;
    m_closer.start({}, [this] { m_server.remove(*this); });
}

} // namespace lumvane::runtime
