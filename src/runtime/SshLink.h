#pragma once

#include "runtime/Environment.h"
#include "runtime/Rpc.h"
#include "runtime/Stream.h"
#include "runtime/Timer.h"
#include "wire/FrameDecoder.h"

#include <optional>

namespace lumvane::runtime {

/// One run of ssh, through which this server is a client of the runtime on another machine. Copies the runtime there
/// when it is missing, and when `replacing`, also over one whose program is older or says nothing of its version.
class SshLink {
public:
    struct Handlers {
        /// Takes the result of the hello.
        std::function<void(const Json&)> ready;
        /// Takes every frame that is no reply.
        std::function<void(const Frame&)> frame;
        /// Takes the reason, and is to destroy the link.
        std::function<void(const std::string&)> ended;
    };

    SshLink(EventLoop& loop, const std::string& target, const Environment& environment, Handlers handlers,
            bool replacing = false);
    /// Fails the calls that still wait.
    ~SshLink();

    void call(std::string_view method, Json params, Rpc::Reply reply);
    void send(const Frame& frame);
    /// Gives the link up.
    void fail(std::string why);
    /// Whether it ended because the runtime over there is older than this one, or gave no hello that could be read.
    bool outdated() const { return m_outdated; }

private:
    enum class Stage { script, hello, frames, failed };

    void received(std::string_view bytes);
    void readLine(const std::string& line);
    void readHello(const Json& reply);
    void copyRuntime(std::string_view system);
    void handle(const Frame& frame);
    std::string lastComplaint();

    EventLoop& m_loop;
    Handlers m_handlers;
    std::optional<Stream> m_stream;
    std::optional<Stream> m_errorStream;
    std::string m_errors;
    pid_t m_pid = 0;
    Stage m_stage = Stage::script;
    bool m_replacing;
    bool m_outdated = false;
    std::string m_line;
    FrameDecoder m_decoder;
    std::int64_t m_lastId = 1;
    std::map<std::int64_t, Rpc::Reply> m_pending;
    Timer m_timer;
};

} // namespace lumvane::runtime
