#include "runtime/Launch.h"

#include "runtime/Failure.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace lumvane::runtime {

namespace {

struct FileActions {
    explicit FileActions(const Launch& launch)
    {
        posix_spawn_file_actions_init(&actions);
        for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
            const char* device = launch.terminal.empty() ? "/dev/null" : launch.terminal.c_str();
            if (const int given = launch.streams[static_cast<std::size_t>(stream)]; given >= 0)
                posix_spawn_file_actions_adddup2(&actions, given, stream);
            else
                posix_spawn_file_actions_addopen(&actions, stream, device, O_RDWR, 0);
        }
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }

    posix_spawn_file_actions_t actions;
};

struct Attributes {
    Attributes()
    {
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        // sigfillset() leaves out the C library's own signals, which the child would then find ignored.
        std::memset(&signals, 0xff, sizeof signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~Attributes() { posix_spawnattr_destroy(&attributes); }

    posix_spawnattr_t attributes;
};

} // namespace

std::vector<std::string> shellLine(std::string line)
{
    return {"/bin/sh", "-m", "-c", std::move(line)};
}

std::vector<char*> pointersTo(std::span<const std::string> words)
{
    std::vector<char*> pointers;
    for (const auto& word : words) {
        if (word.find('\0') != word.npos)
            throw invalid("A command can't hold a null character.");
        pointers.push_back(const_cast<char*>(word.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t spawn(const Launch& launch)
{
    if (std::error_code ignored; !std::filesystem::is_directory(launch.folder, ignored))
        throw Failure("no_folder", "There is no folder at " + launch.folder.string() + ".");
    const auto entries = launch.environment.entries();
    const auto arguments = pointersTo(launch.argv);
    const auto variables = pointersTo(entries);
    const auto program = launch.environment.findProgram(launch.argv.front(), launch.folder);
    const FileActions files(launch);
    const Attributes process;

    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, program.c_str(), &files.actions, &process.attributes, arguments.data(), variables.data());
    if (error != 0)
        throw systemFailure("start " + launch.argv.front(), error);
    return pid;
}

} // namespace lumvane::runtime
