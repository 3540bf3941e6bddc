/*
 * Runs programs in a small fixed environment within the test's home and collects their status and
 * output. The destructor stops the runtime servers of that home, which outlive the commands that
 * started them.
 */
#include "Session.h"

#include "runtime/Files.h"
#include "runtime/Launch.h"
#include "runtime/LocalSocket.h"
#include "support/PrivateRuntime.h"
#include "support/RuntimeServers.h"

#include <sys/wait.h>

namespace lumvane::runtime {

Session::Session()
    : home(Environment::current().home())
{
    environment.set("HOME", home);
    environment.set("PATH", "/usr/bin:/bin");
    environment.set("SHELL", "/bin/sh");
    environment.set("LANG", "C.UTF-8");
}

Session::~Session()
{
    test::stopRuntimeServers(home);
}

std::string Session::program()
{
    return test::PrivateRuntime::program().toStdString();
}

Session::Outcome Session::execute(std::vector<std::string> argv) const
{
    auto [ours, theirs] = LocalSocket::pair();
    const pid_t pid = spawn({std::move(argv), environment, home, {}, {-1, theirs.get(), theirs.get()}});
    // Our copy of the child's end must be closed first, or readAll would never see the end.
    // Reading comes before waitpid, since a child that fills the socket would block and never
    // exit.
    theirs = Descriptor();
    std::string output = Files::readAll(ours.get());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, which no exit status can be.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(output)};
}

Session::Outcome Session::command(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), program());
    return execute(std::move(arguments));
}

} // namespace lumvane::runtime
