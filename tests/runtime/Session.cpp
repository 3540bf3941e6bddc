#include "Session.h"

#include "runtime/Failure.h"
#include "runtime/Files.h"
#include "runtime/Launch.h"
#include "runtime/LocalSocket.h"
#include "support/RuntimeServers.h"

#include <sys/wait.h>
#include <thread>

namespace lumvane::runtime {

using namespace std::chrono_literals;

bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

Session::Session()
{
    std::string folder = std::filesystem::temp_directory_path() / "runtime-XXXXXX";
    if (!::mkdtemp(folder.data()))
        throw systemFailure("make " + folder);
    home = std::filesystem::canonical(folder);
    environment.set("HOME", home);
    environment.set("PATH", "/usr/bin:/bin");
    environment.set("SHELL", "/bin/sh");
    environment.set("LANG", "C.UTF-8");
}

Session::~Session()
{
    stopRuntimeServers(home);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

Session::Outcome Session::execute(std::vector<std::string> argv) const
{
    auto [ours, theirs] = LocalSocket::pair();
    const pid_t pid = spawn({std::move(argv), environment, home, {}, {-1, theirs.get(), theirs.get()}});
    theirs = Descriptor();
    std::string output = Files::readAll(ours.get());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(output)};
}

Session::Outcome Session::command(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), LUMVANE_RUNTIME_PROGRAM);
    return execute(std::move(arguments));
}

} // namespace lumvane::runtime
