#include "support/ProcessTree.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

struct Status {
    char state = 0;
    pid_t parent = 0;
};

// A file of /proc, which is empty when its process ends before it is read.
std::string procFile(const std::string& path)
{
    std::string content;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return content;
    std::array<char, 4096> block{};
    for (ssize_t size = 0; (size = ::read(file, block.data(), block.size())) > 0;)
        content.append(block.data(), size_t(size));
    ::close(file);
    return content;
}

// From /proc/PID/stat, whose second field, the program's name, may hold spaces and parentheses.
Status statusOf(const std::string& pid)
{
    Status status;
    const std::string line = procFile("/proc/" + pid + "/stat");
    if (const auto name = line.rfind(')'); name != std::string::npos)
        std::istringstream(line.substr(name + 1)) >> status.state >> status.parent;
    return status;
}

std::atomic<pid_t> guarded = 0;

void passOn(int signal)
{
    ::kill(guarded, signal);
}

int threadCount()
{
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            count += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

[[noreturn]] void endAs(int status)
{
    if (WIFSIGNALED(status)) {
        // The child has left its core already, if any.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::signal(WTERMSIG(status), SIG_DFL);
        sigset_t all;
        ::sigfillset(&all);
        ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
        ::raise(WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE);
}

// Every process's parent, by the process.
std::map<pid_t, pid_t> parents()
{
    std::map<pid_t, pid_t> parents;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return parents;
    while (const dirent* entry = ::readdir(processes)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const Status status = statusOf(pid); status.state != 0)
            parents.emplace(std::stoi(pid), status.parent);
    }
    ::closedir(processes);
    return parents;
}

} // namespace

std::vector<pid_t> childrenOf(pid_t parent)
{
    // Each thread's own list, where the kernel keeps one, spares a look at every process.
    std::vector<pid_t> children;
    const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    bool listed = folder != nullptr;
    while (const dirent* entry = listed ? ::readdir(folder) : nullptr) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = tasks + "/" + entry->d_name + "/children";
        listed = ::access(path.c_str(), R_OK) == 0;
        std::istringstream list(procFile(path));
        for (pid_t child = 0; list >> child;)
            children.push_back(child);
    }
    if (folder)
        ::closedir(folder);
    if (listed)
        return children;

    children.clear();
    for (const auto& [pid, itsParent] : parents()) {
        if (itsParent == parent)
            children.push_back(pid);
    }
    return children;
}

bool isRunning(pid_t pid)
{
    const char state = statusOf(std::to_string(pid)).state;
    return state != 0 && state != 'Z' && state != 'X';
}

void killProcessTree(pid_t pid)
{
    // Those stopped start nothing, so the tree is whole once a look at all processes finds no one new in it.
    std::set<pid_t> tree;
    for (bool grew = true; grew;) {
        grew = false;
        std::multimap<pid_t, pid_t> children;
        for (const auto& [each, parent] : parents())
            children.emplace(parent, each);
        for (std::vector<pid_t> next{pid}; !next.empty();) {
            const pid_t each = next.back();
            next.pop_back();
            if (tree.insert(each).second) {
                ::kill(each, SIGSTOP);
                grew = true;
            }
            for (auto [child, end] = children.equal_range(each); child != end; ++child)
                next.push_back(child->second);
        }
    }
    for (const pid_t each : tree)
        ::kill(each, SIGKILL);
}

void guardTests(const std::filesystem::path& folder)
{
    // Forking while another thread may hold a lock could leave the guard stuck on it.
    if (threadCount() != 1 || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return;
    const pid_t guard = ::getpid();
    const pid_t child = ::fork();
    if (child <= 0) {
        if (child < 0)
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        else if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != guard)
            ::_exit(EXIT_FAILURE);
        return;
    }

    guarded = child;
    struct sigaction passing{};
    passing.sa_handler = passOn;
    passing.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::sigaction(signal, &passing, nullptr);

    // Reaps whatever comes here and ends meanwhile, until the tests end.
    int status = 0;
    for (;;) {
        int each = 0;
        const pid_t ended = ::waitpid(-1, &each, 0);
        if (ended == child) {
            status = each;
            break;
        }
        if (ended < 0 && errno != EINTR) {
            status = EXIT_FAILURE << 8;
            break;
        }
    }

    // Each round's kills hand the descendants of those killed to us, reaped by the time none is left.
    for (std::vector<pid_t> left; !(left = childrenOf(guard)).empty();) {
        for (const pid_t pid : left)
            killProcessTree(pid);
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) { }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    endAs(status);
}

} // namespace lumvane::test
