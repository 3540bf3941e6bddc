#include "runtime/SshLink.h"

#include "runtime/EventLoop.h"
#include "runtime/Files.h"
#include "runtime/LocalSocket.h"

#include <cctype>
#include <csignal>
#include <sys/utsname.h>

namespace lumvane::runtime {

namespace {

constexpr std::chrono::minutes setUpLimit{2};
constexpr std::size_t keptErrorBytes = 4096;
constexpr std::size_t largestBacklog = 64 << 20;
constexpr std::string_view missingMark = "lumvane-runtime-missing ";
constexpr std::string_view foundMark = "lumvane-runtime-found"; // without a blank when nothing follows
constexpr std::string_view readyMark = "lumvane-runtime-ready";

// Every kind of login shell reads this form alike, as long as the text is one line.
std::string shellWord(std::string_view text)
{
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string(R"('"'"')") : std::string(1, c);
    return result + "'";
}

// Its parameters are the runtime's size, the session and, when the runtime there is to be replaced unless it is as new
// as this one, "replace": then it tells what its program says it is, and is answered "copy" or "keep". A server started
// from a replaced program is asked to leave once none of its terminals is live. The socket is kept out of
// XDG_RUNTIME_DIR, which vanishes with the user's last login, and the login shell gives the terminals the PATH that the
// user knows.
constexpr std::string_view script =
    R"(f="$HOME/.local/bin/lumvane-runtime"; )"
    R"~(if [ -x "$f" ] && [ -n "$3" ]; then echo; echo lumvane-runtime-found $("$f" --version </dev/null 2>/dev/null | head -n 1); )~"
    R"(read -r w; [ "$w" = copy ] && c=1; fi; )"
    R"(if [ ! -x "$f" ] || [ -n "$c" ]; then echo; echo lumvane-runtime-missing $(uname -sm); mkdir -p "${f%/*}" )"
    R"(&& head -c "$1" >"$f.$$" && [ $(wc -c <"$f.$$") -eq "$1" ] && chmod 755 "$f.$$" && mv -f "$f.$$" "$f" )"
    R"(|| { rm -f "$f.$$"; exit 1; }; r=1; fi; )"
    R"(export QX_SESSION="$2" QX_SOCKET="$HOME/.local/state/lumvane-runtime/$2/core.sock"; )"
    R"([ -n "$r" ] && "$f" server restart </dev/null >/dev/null 2>&1; )"
    R"(exec "${SHELL:-/bin/sh}" -l -c )"
    R"('echo; echo lumvane-runtime-ready; exec "$HOME/.local/bin/lumvane-runtime" connect')";

// Runs of digits count as numbers, so that 0.1.9 comes before 0.1.23, and a version before any longer one that it
// begins.
bool isOlder(std::string_view version, std::string_view than)
{
    const auto digits = [](std::string_view text, std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        std::string_view run = text.substr(start, at - start);
        run.remove_prefix(std::min(run.find_first_not_of('0'), run.size()));
        return run;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < version.size() && j < than.size()) {
        if (std::isdigit(static_cast<unsigned char>(version[i])) && std::isdigit(static_cast<unsigned char>(than[j]))) {
            const std::string_view a = digits(version, i);
            const std::string_view b = digits(than, j);
            if (a.size() != b.size())
                return a.size() < b.size();
            if (a != b)
                return a < b;
        } else if (version[i] != than[j]) {
            return version[i] < than[j];
        } else {
            ++i;
            ++j;
        }
    }
    return version.size() - i < than.size() - j;
}

// The version in what a runtime's "--version" prints, or nothing.
std::string_view versionIn(std::string_view output)
{
    constexpr std::string_view name = " lumvane-runtime ";
    if (!output.starts_with(name))
        return {};
    output.remove_prefix(name.size());
    return output.substr(0, output.find(' '));
}

std::vector<std::string> sshCommand(const std::string& target, const Environment& environment, bool replacing)
{
    // A session of its own, so that two machines which add each other, or share a home folder, form no loop.
    const std::string command = "sh -c " + shellWord(script) + " sh "
        + std::to_string(std::filesystem::file_size(Files::runningProgram)) + " "
        + shellWord("remote-" + environment.session()) + (replacing ? " replace" : "");
    std::vector<std::string> words{"ssh", "-T"};
    for (const char* option : {"BatchMode=yes", "ConnectTimeout=15", "ServerAliveInterval=10", "ServerAliveCountMax=3"})
        words.insert(words.end(), {"-o", option});
    words.insert(words.end(), {"--", target, command});
    return words;
}

std::string thisSystem()
{
    utsname system{};
    ::uname(&system);
    return std::string(system.sysname) + " " + system.machine;
}

} // namespace

SshLink::SshLink(EventLoop& loop, const std::string& target, const Environment& environment, Handlers handlers,
                 bool replacing)
    : m_loop(loop)
    , m_handlers(std::move(handlers))
    , m_replacing(replacing)
    , m_timer(loop)
{
    auto [ours, theirs] = LocalSocket::pair();
    auto [ourErrors, theirErrors] = LocalSocket::pair();
    m_stream.emplace(loop, std::move(ours), Stream::Handlers{[this](std::string_view bytes) { received(bytes); }});
    m_errorStream.emplace(loop, std::move(ourErrors), Stream::Handlers{[this](std::string_view bytes) {
                              m_errors += bytes;
                              m_errors.erase(0, m_errors.size() - std::min(m_errors.size(), keptErrorBytes));
                          }});
    const Launch launch{.argv = sshCommand(target, environment, replacing),
                        .environment = environment,
                        .streams = {theirs.get(), theirs.get(), theirErrors.get()}};
    m_pid = loop.start(launch, [this](int) {
        m_pid = 0;
        m_stream->readWaiting();
        fail(lastComplaint());
    });
    m_timer.start(setUpLimit, [this] { fail("The machine didn't answer in time."); });
}

SshLink::~SshLink()
{
    if (m_pid != 0) {
        m_loop.forget(m_pid);
        ::kill(m_pid, SIGTERM);
    }
    for (const auto& [id, reply] : m_pending)
        reply(Rpc::error({"unreachable", "The connection to that machine closed."}));
}

void SshLink::call(std::string_view method, Json params, Rpc::Reply reply)
{
    m_pending[++m_lastId] = std::move(reply);
    send({0, Frame::Kind::data, Rpc::text(Rpc::request(m_lastId, method, std::move(params)))});
}

void SshLink::send(const Frame& frame)
{
    if (m_stream->backlog() > largestBacklog)
        return fail("The machine stopped reading.");
    m_stream->write(frame.encoded());
}

void SshLink::received(std::string_view bytes)
{
    while (m_stage < Stage::frames && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        m_line += bytes.substr(0, end);
        bytes.remove_prefix(end == bytes.npos ? bytes.size() : end + 1);
        if (end != bytes.npos)
            readLine(std::exchange(m_line, {}));
    }
    if (m_stage == Stage::frames) {
        for (const Frame& frame : m_decoder.append(bytes))
            handle(frame);
    }
    if (m_line.size() + m_decoder.buffer().size() > Rpc::largestMessage)
        fail("The machine sent something that isn't the runtime's protocol.");
}

// Any other line before the hello is the chatter of a shell's start-up files.
void SshLink::readLine(const std::string& line)
{
    if (m_stage == Stage::hello) {
        readHello(Rpc::parse(line));
    } else if (m_replacing && line.starts_with(foundMark)) {
        m_stream->write(isOlder(versionIn(std::string_view(line).substr(foundMark.size())), LUMVANE_RUNTIME_VERSION)
                            ? "copy\n"
                            : "keep\n");
    } else if (line.starts_with(missingMark)) {
        copyRuntime(std::string_view(line).substr(missingMark.size()));
    } else if (line == readyMark) {
        m_stage = Stage::hello;
        m_stream->write(Rpc::helloLine());
    }
}

void SshLink::readHello(const Json& reply)
{
    const Json& result = Rpc::member(reply, "result");
    if (!result.is_object())
        return fail("The Lumvane Runtime on that machine didn't answer.");
    if (!m_replacing && isOlder(Rpc::textMember(result, "version"), LUMVANE_RUNTIME_VERSION))
        return fail("The Lumvane Runtime on that machine is older than this one.");
    m_stage = Stage::frames;
    m_timer.stop();
    m_handlers.ready(result);
}

void SshLink::copyRuntime(std::string_view system)
{
    if (system != thisSystem())
        return fail("That machine is " + std::string(system) + " and this Lumvane Runtime is for " + thisSystem()
                    + ". Install one for it at ~/.local/bin/lumvane-runtime there.");
    const auto program = Files::read(Files::runningProgram);
    if (!program || m_stream->backlog() > 0)
        return fail("The Lumvane Runtime couldn't be copied to that machine.");
    m_stream->write(*program);
}

void SshLink::handle(const Frame& frame)
{
    if (frame.channel != 0)
        return m_handlers.frame(frame);
    Json reply = Rpc::parse(frame.payload);
    const Json& id = Rpc::member(reply, "id");
    if (!id.is_number_integer())
        return;
    if (const auto waiting = m_pending.extract(id.get<std::int64_t>()))
        waiting.mapped()(std::move(reply));
}

std::string SshLink::lastComplaint()
{
    m_errorStream->readWaiting();
    std::string line = m_errors.substr(0, m_errors.find_last_not_of(" \r\n") + 1);
    line.erase(0, line.find_last_of('\n') + 1);
    if (const auto message = Rpc::textMember(Rpc::member(Rpc::parse(line), "error"), "message"); !message.empty())
        line = message;
    if (line.empty())
        return "The connection closed.";
    return line.ends_with('.') ? line : line + '.';
}

// On the next turn, since the handler destroys the link.
void SshLink::fail(std::string why)
{
    // Once the program over there has been started, any end before a hello that we can use tells that it is to go.
    if (m_stage == Stage::hello && !m_replacing)
        m_outdated = true;
    if (std::exchange(m_stage, Stage::failed) != Stage::failed)
        m_timer.start({}, [ended = m_handlers.ended, why = std::move(why)] { ended(why); });
}

} // namespace lumvane::runtime
