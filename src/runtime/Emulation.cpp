#include "runtime/Emulation.h"

#include "runtime/EventLoop.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace lumvane::runtime {

namespace {

/// Reading stops while this much waits to be emulated, and goes on once the backlog is down to a quarter of it: a
/// flood then costs a few milliseconds of emulation at the most to catch up with, and keys meet no queue.
constexpr std::size_t mostAhead = 1 << 20;
constexpr std::size_t goOnAt = mostAhead / 4;
/// Reads that come while the thread is busy join the last piece up to this size, to be fed at once.
constexpr std::size_t largestPiece = 64 << 10;

/// The thread takes the signals that a fault raises on it, and leaves the others to the loop's.
std::thread startWithLoopSignalsBlocked(std::function<void()> run)
{
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigdelset(&blocked, fault);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    std::thread thread(std::move(run));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

} // namespace

struct Emulation::State : std::enable_shared_from_this<State> {
    enum class Kind { reply, title, status };
    struct Said {
        Kind kind;
        std::string text;
    };

    State(EventLoop& loop, int columns, int rows, Handlers handlers)
        : context(loop.context())
        , handlers(std::move(handlers))
        , emulator(columns, rows,
                   {.reply = [this](std::string_view text) { say(Kind::reply, text); },
                    .title = [this](std::string_view text) { say(Kind::title, text); },
                    .status = [this](std::string_view text) { say(Kind::status, text); }})
        , modes(emulator.modes())
    {
    }

    // On the thread that feeds the emulator, or on the loop's while the emulator is settled.
    void say(Kind kind, std::string_view text)
    {
        const std::lock_guard lock(mutex);
        outbox.push_back({kind, std::string(text)});
        postHandOver();
    }

    // Called with the mutex held.
    void postHandOver()
    {
        if (std::exchange(handOverPosted, true))
            return;
        asio::post(context, [self = shared_from_this()] { self->handOver(); });
    }

    // On the loop's thread: what the emulator said, in order, and that the backlog has shrunk.
    void handOver()
    {
        std::vector<Said> said;
        bool caughtUp = false;
        {
            const std::lock_guard lock(mutex);
            said.swap(outbox);
            caughtUp = std::exchange(caughtUpDue, false);
            handOverPosted = false;
        }
        const auto keep = shared_from_this();
        for (const Said& each : said) {
            if (closed)
                return;
            const auto& handler = each.kind == Kind::reply ? handlers.said.reply
                : each.kind == Kind::title                 ? handlers.said.title
                                                           : handlers.said.status;
            if (handler)
                handler(each.text);
        }
        if (caughtUp && !closed && handlers.caughtUp)
            handlers.caughtUp();
    }

    void emulate()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            asleep = true;
            work.wait(lock, [this] { return ending || !waiting.empty(); });
            asleep = false;
            if (ending)
                return;
            const std::string bytes = std::move(waiting.front());
            waiting.pop_front();
            feeding = true;
            lock.unlock();
            emulator.feed(bytes);
            lock.lock();
            feeding = false;
            modes = emulator.modes();
            ahead -= bytes.size();
            if (heldBack && ahead <= goOnAt) {
                heldBack = false;
                caughtUpDue = true;
                postHandOver();
            }
            if (waiting.empty())
                idle.notify_all();
        }
    }

    asio::io_context& context;
    Handlers handlers;
    terminal::Emulator emulator;

    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable idle;
    std::deque<std::string> waiting;
    std::size_t ahead = 0; // the bytes waiting and those being fed
    bool feeding = false;
    bool asleep = false;
    bool ending = false;
    bool heldBack = false;
    bool caughtUpDue = false;
    bool handOverPosted = false;
    terminal::Modes modes;
    std::vector<Said> outbox;

    bool closed = false; // the loop's alone
    std::thread thread;
};

Emulation::Emulation(EventLoop& loop, int columns, int rows, Handlers handlers)
    : m_state(std::make_shared<State>(loop, columns, rows, std::move(handlers)))
{
    m_state->thread = startWithLoopSignalsBlocked([state = m_state.get()] { state->emulate(); });
}

Emulation::~Emulation()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->ending = true;
    }
    m_state->work.notify_one();
    m_state->thread.join();
    m_state->closed = true;
}

void Emulation::feed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    bool wake = false;
    {
        const std::lock_guard lock(m_state->mutex);
        auto& waiting = m_state->waiting;
        if (!waiting.empty() && waiting.back().size() + bytes.size() <= largestPiece)
            waiting.back() += bytes;
        else
            waiting.emplace_back(bytes);
        m_state->ahead += bytes.size();
        if (m_state->ahead > mostAhead)
            m_state->heldBack = true;
        wake = m_state->asleep;
    }
    if (wake)
        m_state->work.notify_one();
}

bool Emulation::backedUp() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->heldBack;
}

terminal::Modes Emulation::modes() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->modes;
}

terminal::Emulator& Emulation::settled()
{
    {
        std::unique_lock lock(m_state->mutex);
        m_state->idle.wait(lock, [this] { return m_state->waiting.empty() && !m_state->feeding; });
    }
    m_state->handOver();
    return m_state->emulator;
}

} // namespace lumvane::runtime
