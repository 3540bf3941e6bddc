#pragma once

#include "runtime/Emulation.h"
#include "runtime/Event.h"
#include "runtime/Launch.h"
#include "runtime/Params.h"
#include "runtime/Pty.h"

namespace lumvane::runtime {

class Viewer;

/// A program on a pseudo-terminal and the screen that it draws. The record and the screen outlast the program.
class Terminal {
public:
    /// As its record says; `other` for a word that this runtime doesn't write.
    enum class State { other, live, finished };
    /// Why a finished terminal ended: its program exited by itself, or was stopped.
    enum class Ending { exited, killed };

    struct Setup {
        std::string id;
        std::string name;
        Labels labels;
        Size size;
        Launch launch;
    };

    Terminal(EventLoop& loop, Setup setup, Publish publish);
    ~Terminal();

    const Json& record() const { return m_record; }
    /// The screen once it shows all that the program printed so far.
    const terminal::Emulator& screen() { return m_emulation.settled(); }
    /// The modes as of what has been emulated so far.
    terminal::Modes modes() const { return m_emulation.modes(); }
    bool live() const { return m_pty.has_value(); }
    bool stopping() const { return !m_stopWaiters.empty(); }
    /// Fails with the kind "finished" unless the program runs.
    void requireLive() const;

    /// Pastes the text and presses Enter. Unless forced, never into a question that waits for the user.
    void send(std::string_view text, bool force);
    void press(const std::vector<std::string>& keys);
    /// Raw input; dropped when the program takes none.
    void write(std::string_view bytes);
    void resize(Size size);
    void label(const Labels& labels);
    /// Ends the program and its process group, politely at first. `done` may destroy the terminal.
    void stop(std::function<void()> done);

    void add(Viewer& viewer);
    void remove(Viewer& viewer);

private:
    void received(std::string_view bytes);
    void type(std::string_view bytes);
    /// Publishes a field that changed under the name of its event.
    void change(Event event, Json value);
    void reportStatus(std::string_view text);
    void setStatus(Json status);
    void watchForeground();
    void scheduleLook(std::chrono::milliseconds delay);
    void lookAtForeground();
    void signalGroups(int signal);
    void awaitStop(std::chrono::milliseconds graceLeft);
    void finish();

    EventLoop& m_loop;
    const std::string m_id;
    Publish m_publish;
    Json m_record;
    Emulation m_emulation;
    std::optional<Pty> m_pty;
    std::vector<Viewer*> m_viewers;

    pid_t m_pid = 0;
    std::optional<int> m_exitCode;
    /// The process group that was in the foreground when the status came.
    pid_t m_statusGroup = 0;
    Timer m_look;
    bool m_lookingSoon = false;

    std::vector<pid_t> m_stoppingGroups;
    std::vector<std::function<void()>> m_stopWaiters;
    Timer m_stopCheck;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Terminal::State,
                             {{Terminal::State::other, nullptr},
                              {Terminal::State::live, "live"},
                              {Terminal::State::finished, "finished"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Terminal::Ending,
                             {{Terminal::Ending::exited, "exited"}, {Terminal::Ending::killed, "killed"}})

} // namespace lumvane::runtime
