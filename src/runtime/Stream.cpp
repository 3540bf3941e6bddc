#include "runtime/Stream.h"

#include "runtime/EventLoop.h"
#include "runtime/LocalSocket.h"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/post.hpp>

namespace lumvane::runtime {

namespace {

constexpr ssize_t smallestBulk = 256;

} // namespace

struct Stream::State : std::enable_shared_from_this<State> {
    enum class Read { bytes, nothing, end };

    State(EventLoop& loop, Descriptor descriptor, Handlers handlers)
        : stream(loop.context(), descriptor.get())
        , handlers(std::move(handlers))
    {
        descriptor.release();
        stream.non_blocking(true);
    }

    template <typename Action>
    void await(asio::posix::descriptor_base::wait_type readiness, Action action)
    {
        stream.async_wait(readiness, [self = shared_from_this(), action](std::error_code) {
            if (self->stream.is_open())
                action();
        });
    }

    // One read a turn, so that a flood on one stream never starves the others. After a read of more than a key or an
    // echo, the next turn of that stream waits behind whatever else is ready: keys and echoes go first.
    void awaitInput()
    {
        readComing = true;
        await(stream.wait_read, [this] {
            if (!bulk)
                return readTurn();
            asio::post(stream.get_executor(), [self = shared_from_this()] {
                if (self->stream.is_open())
                    self->readTurn();
            });
        });
    }

    void readTurn()
    {
        readComing = false;
        if (readOnce() == Read::end)
            handlers.ended();
        else if (stream.is_open() && !held)
            awaitInput();
    }

    Read readOnce()
    {
        // Small enough that handling what it reads never holds the loop for long.
        std::array<char, 16384> buffer;
        LocalSocket::StreamPair given;
        const ssize_t count = handlers.handedOver ? LocalSocket::receive(stream.native_handle(), buffer, given)
                                                  : ::read(stream.native_handle(), buffer.data(), buffer.size());
        if (count <= 0)
            return count < 0 && (errno == EAGAIN || errno == EINTR) ? Read::nothing : Read::end;
        bulk = count >= smallestBulk;
        handlers.received({buffer.data(), static_cast<std::size_t>(count)});
        if (given[0] && given[1] && stream.is_open())
            handlers.handedOver(std::move(given[0]), std::move(given[1]));
        return Read::bytes;
    }

    /// How many bytes are done with. After an error that is all of them: the reading side reports the end.
    std::size_t writeOnce(std::string_view bytes)
    {
        std::error_code error;
        const std::size_t count = stream.write_some(asio::buffer(bytes), error);
        return error && error != asio::error::would_block ? bytes.size() : count;
    }

    void awaitRoom()
    {
        await(stream.wait_write, [this] {
            written += writeOnce(std::string_view(backlog).substr(written));
            if (written > backlog.size() / 2)
                backlog.substr(std::exchange(written, 0)).swap(backlog);
            backlog.empty() ? handlers.drained() : awaitRoom();
        });
    }

    asio::posix::stream_descriptor stream;
    Handlers handlers;
    std::string backlog;
    std::size_t written = 0;
    bool bulk = false;
    bool held = false;
    bool readComing = false;
};

Stream::Stream(EventLoop& loop, Descriptor descriptor, Handlers handlers)
    : m_state(std::make_shared<State>(loop, std::move(descriptor), std::move(handlers)))
{
    if (m_state->handlers.received)
        m_state->awaitInput();
}

Stream::~Stream()
{
    std::error_code ignored;
    static_cast<void>(m_state->stream.close(ignored));
}

int Stream::descriptor() const
{
    return m_state->stream.native_handle();
}

void Stream::write(std::string_view bytes)
{
    if (m_state->backlog.empty()) {
        bytes.remove_prefix(m_state->writeOnce(bytes));
        if (!bytes.empty())
            m_state->awaitRoom();
    }
    m_state->backlog += bytes;
}

void Stream::holdReading(bool held)
{
    m_state->held = held;
    if (!held && !m_state->readComing && m_state->handlers.received && m_state->stream.is_open())
        m_state->awaitInput();
}

std::size_t Stream::backlog() const
{
    return m_state->backlog.size() - m_state->written;
}

void Stream::readWaiting()
{
    // More than the system buffers: a writer that never stops must not keep us here.
    constexpr int mostReads = 256;
    const auto state = m_state;
    for (int reads = 0; reads < mostReads; ++reads) {
        if (state->readOnce() != State::Read::bytes)
            return;
    }
}

} // namespace lumvane::runtime
