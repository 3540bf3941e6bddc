#include "runtime/Terminal.h"

#include "runtime/EventLoop.h"
#include "runtime/KeyNames.h"
#include "runtime/Reports.h"
#include "runtime/Viewer.h"
#include "terminal/Input.h"

#include <csignal>

namespace lumvane::runtime {

using namespace std::chrono_literals;

namespace {

constexpr auto firstLook = 50ms;
constexpr auto lastLook = 2s;
constexpr int lookBackOff = 3;
constexpr auto stopGrace = 2s;
// What outlasts even SIGKILL by this long is a zombie or stuck in the kernel, and is not waited for.
constexpr auto stopSettling = 200ms;
constexpr auto stopCheckInterval = 10ms;
constexpr std::size_t mostLabelBytes = 256 << 10;

std::int64_t millisecondsNow()
{
    return std::chrono::system_clock::now().time_since_epoch() / 1ms;
}

Json merged(Json labels, const Labels& more)
{
    labels.update(Json(more));
    if (Rpc::text(labels).size() > mostLabelBytes)
        throw invalid("That is too much text for a terminal's labels.");
    return labels;
}

} // namespace

Terminal::Terminal(EventLoop& loop, Setup setup, Publish publish)
    : m_loop(loop)
    , m_id(setup.id)
    , m_publish(std::move(publish))
    , m_record{{"address", m_id},
               {"name", setup.name},
               {"state", State::live},
               {"argv", setup.launch.argv},
               {"cwd", setup.launch.folder.string()},
               {"labels", merged(Json::object(), setup.labels)},
               {"created_ms", millisecondsNow()}}
    , m_emulation(loop, setup.size.columns, setup.size.rows,
                  {.said = {.reply =
                                [this](std::string_view answer) {
                                    if (m_pty)
                                        m_pty->type(answer);
                                },
                            .title = [this](std::string_view title) { change(Event::title, std::string(title)); },
                            .status = [this](std::string_view text) { reportStatus(text); }},
                   .caughtUp =
                       [this] {
                           if (m_pty)
                               m_pty->holdReading(false);
                       }})
    , m_pty(std::in_place, loop, [this](std::string_view bytes) { received(bytes); })
    , m_look(loop)
    , m_stopCheck(loop)
{
    resize(setup.size);
    setup.launch.terminal = m_pty->device();
    m_pid = loop.start(setup.launch, [this](int exitCode) {
        m_exitCode = exitCode;
        if (!stopping())
            finish();
    });
    // It leads a session of its own, which holds whatever runs in the terminal and which no other process can join.
    m_record["pid"] = m_pid;
    watchForeground();
}

Terminal::~Terminal()
{
    if (!m_exitCode)
        m_loop.forget(m_pid);
}

void Terminal::requireLive() const
{
    if (!live())
        throw Failure("finished", "That terminal has ended.");
}

void Terminal::send(std::string_view text, bool force)
{
    requireLive();
    using Reports::AgentState;
    if (!force && Rpc::member(Rpc::member(m_record, "status"), "state").get<AgentState>() == AgentState::blocked)
        throw Failure("blocked", "The agent is waiting for an answer, so nothing was typed.");
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    if (!text.empty()) {
        type(terminal::encodePaste(text, modes()));
        m_pty->pause();
    }
    press({"enter"});
}

void Terminal::press(const std::vector<std::string>& keys)
{
    requireLive();
    std::vector<std::string> presses;
    presses.reserve(keys.size());
    for (const auto& key : keys)
        presses.push_back(encodeKeyName(key, modes()));
    for (const auto& bytes : presses) {
        type(bytes);
        if (bytes == "\x1b")
            m_pty->pause();
    }
}

void Terminal::type(std::string_view bytes)
{
    if (!m_pty->type(bytes))
        throw Failure("busy", "The terminal's program isn't reading its input.");
    watchForeground();
}

void Terminal::write(std::string_view bytes)
{
    if (live() && m_pty->type(bytes))
        watchForeground();
}

void Terminal::resize(Size size)
{
    if (!live())
        return;
    terminal::Emulator& screen = m_emulation.settled();
    screen.resize(size.columns, size.rows);
    m_pty->resize({screen.columns(), screen.rows()});
    m_record["cols"] = screen.columns();
    m_record["rows"] = screen.rows();
}

void Terminal::label(const Labels& labels)
{
    change(Event::labels, merged(m_record["labels"], labels));
}

void Terminal::add(Viewer& viewer)
{
    m_viewers.push_back(&viewer);
}

void Terminal::remove(Viewer& viewer)
{
    std::erase(m_viewers, &viewer);
}

void Terminal::received(std::string_view bytes)
{
    // The viewers first: an echo shouldn't wait for the emulator.
    for (Viewer* viewer : m_viewers)
        viewer->show(bytes);
    m_emulation.feed(bytes);
    if (m_emulation.backedUp())
        m_pty->holdReading(true);
    watchForeground();
}

void Terminal::change(Event event, Json value)
{
    const std::string field = Json(event).get<std::string>();
    if (Rpc::member(m_record, field.c_str()) == value)
        return;
    m_record[field] = value;
    m_publish(event, m_id, {{field, std::move(value)}});
}

void Terminal::reportStatus(std::string_view text)
{
    if (auto status = Reports::status(text)) {
        m_statusGroup = m_pty->foregroundGroup();
        setStatus(std::move(*status));
    }
}

void Terminal::setStatus(Json status)
{
    // What an agent says as it is being stopped would look like the end of its turn.
    if ((live() && stopping()) || Rpc::member(m_record, "status") == status)
        return;
    const Json fields{{"status", std::move(status)}, {"status_ms", millisecondsNow()}};
    m_record.update(fields);
    m_publish(Event::status, m_id, fields);
}

// Nothing announces a change of the foreground, but one nearly always comes with input or output. So we look a few
// times after either, and a quiet terminal costs nothing.
void Terminal::watchForeground()
{
    if (!std::exchange(m_lookingSoon, true))
        scheduleLook(firstLook);
}

void Terminal::scheduleLook(std::chrono::milliseconds delay)
{
    m_look.start(delay, [this, next = delay * lookBackOff] {
        m_lookingSoon = false;
        lookAtForeground();
        if (next <= lastLook)
            scheduleLook(next);
    });
}

void Terminal::lookAtForeground()
{
    const pid_t group = m_pty->foregroundGroup();
    if (group == 0)
        return;
    if (const auto process = Reports::process(group); process && *process != Rpc::member(m_record, "foreground")) {
        m_record["foreground"] = *process;
        m_publish(Event::foreground, m_id, *process);
    }
    if (group != m_statusGroup)
        setStatus(nullptr);
}

void Terminal::stop(std::function<void()> done)
{
    if (!live())
        return done();
    m_stopWaiters.push_back(std::move(done));
    if (m_stopCheck.running())
        return;
    m_stoppingGroups = {m_pid};
    if (const pid_t foreground = m_pty->foregroundGroup(); foreground > 1 && foreground != m_pid)
        m_stoppingGroups.push_back(foreground);
    // A shell with job control gives each job a group of its own.
    for (const pid_t group : Reports::groupsInSession(m_pid)) {
        if (std::ranges::find(m_stoppingGroups, group) == m_stoppingGroups.end())
            m_stoppingGroups.push_back(group);
    }
    for (const int signal : {SIGHUP, SIGTERM, SIGCONT})
        signalGroups(signal);
    awaitStop(stopGrace);
}

// A group that has emptied is forgotten, as its number may be given out again.
void Terminal::signalGroups(int signal)
{
    std::erase_if(m_stoppingGroups, [signal](pid_t group) { return ::killpg(group, signal) != 0; });
}

void Terminal::awaitStop(std::chrono::milliseconds graceLeft)
{
    m_stopCheck.start(stopCheckInterval, [this, graceLeft] {
        const bool overdue = graceLeft <= 0ms;
        signalGroups(overdue ? SIGKILL : 0);
        if (m_stoppingGroups.empty() ? m_exitCode || overdue : graceLeft <= -stopSettling)
            finish();
        else
            awaitStop(graceLeft - stopCheckInterval);
    });
}

void Terminal::finish()
{
    m_pty->readWaiting();
    // What the last of it says, a status above all, comes before the end.
    m_emulation.settled();
    m_pty.reset();
    m_look.stop();
    for (Viewer* viewer : std::exchange(m_viewers, {}))
        viewer->terminalEnded();

    const Json ending{{"state", State::finished},
                      {"exit_code", m_exitCode ? Json(*m_exitCode) : Json()},
                      {"reason", stopping() ? Ending::killed : Ending::exited},
                      {"finished_ms", millisecondsNow()}};
    m_record.update(ending);
    m_publish(Event::finished, m_id, ending);
    // Only now: a status that vanishes from a live agent would look like the end of its turn.
    setStatus(nullptr);
    for (const auto& done : std::exchange(m_stopWaiters, {}))
        done();
}

} // namespace lumvane::runtime
