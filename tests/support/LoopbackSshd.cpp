/*
 * Builds a throw-away folder with keys, configurations and an ssh wrapper, then runs sshd from it
 * on a loopback port. The wrapper notes the process number of each client, which is how
 * goOffline() finds connections to cut. Keys and configurations outlast going offline, so
 * goOnline() can start the same machine again on the same port.
 */
#include "support/LoopbackSshd.h"

#include "support/RuntimeServers.h"

#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumvane::test {

namespace fs = std::filesystem;

namespace {

// The pointers lead into `words`, which therefore has to live until the spawn returns. The first
// word must be a path, as PATH isn't searched. The caller has to wait for the process.
pid_t start(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("Couldn't start " + words.front());
    return pid;
}

// Gives an empty string for a file that is empty or can't be read, such as the /proc entry of a
// process that has ended.
std::string firstLine(const fs::path& file)
{
    std::string line;
    std::getline(std::ifstream(file), line);
    return line;
}

// Port 0 lets the system choose, and getsockname tells what it chose. The socket is closed again
// so that sshd can bind the port.
int freePort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const bool bound = ::bind(socket, generic, size) == 0 && ::getsockname(socket, generic, &size) == 0;
    ::close(socket);
    if (!bound)
        throw std::runtime_error("No port is free on loopback");
    return ntohs(address.sin_port);
}

} // namespace

LoopbackSshd::LoopbackSshd()
    : m_port(freePort())
{
    std::string folder = fs::temp_directory_path() / "sshd-XXXXXX";
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("Couldn't make " + folder);
    m_folder = folder;
    fs::create_directory(binFolder());
    fs::create_directory(home());
    // Run as root, sshd wants the empty folder that its service makes at boot.
    if (::geteuid() == 0)
        fs::create_directories("/run/sshd");

    // Each run is waited for, since the host's public key is read right after.
    for (const char* key : {"host", "user"})
        ::waitpid(start({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", m_folder / key}), nullptr, 0);
    std::ofstream(m_folder / "known_hosts") << "faraway " << firstLine(m_folder / "host.pub") << '\n';
    std::ofstream(m_folder / "sshd_config")
        << "ListenAddress 127.0.0.1:" << m_port << "\nHostKey " << folder << "/host\nAuthorizedKeysFile " << folder
        << "/user.pub\nPidFile " << folder << "/sshd.pid\nSetEnv HOME=" << home().string() << " SHELL=/bin/sh\n"
        << "StrictModes no\nUsePAM no\nPermitUserRC no\nAuthenticationMethods publickey\n";
    // ssh keeps the first value that it finds for an option. So "faraway" gets the real port,
    // while every other name ends at port 1 of loopback.
    std::ofstream(m_folder / "ssh_config")
        << "Host faraway\nPort " << m_port << "\nHost *\nHostName 127.0.0.1\nPort 1\nHostKeyAlias faraway\n"
        << "IdentityFile " << folder << "/user\nIdentitiesOnly yes\nIdentityAgent none\nUserKnownHostsFile " << folder
        << "/known_hosts\nKexAlgorithms curve25519-sha256\n";
    // exec keeps the process number, so the one noted is that of ssh itself. The -l comes before
    // the caller's words and thus wins over the "tester" in the target.
    std::ofstream(binFolder() / "ssh") << "#!/bin/sh\necho $$ >>'" << folder << "/clients'\nexec /usr/bin/ssh -F '"
                                       << folder << "/ssh_config' -l '" << ::getpwuid(::geteuid())->pw_name
                                       << "' \"$@\"\n";
    fs::permissions(binFolder() / "ssh", fs::perms::owner_all);
    goOnline();
}

LoopbackSshd::~LoopbackSshd()
{
    goOffline();
    stopRuntimeServers(home());
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void LoopbackSshd::goOnline()
{
    const fs::path written = m_folder / "sshd.pid";
    // A file left from an earlier run would end the wait below at once.
    fs::remove(written);
    m_pid = start({"/usr/sbin/sshd", "-D", "-f", m_folder / "sshd_config", "-E", m_folder / "log"});
    while (!fs::exists(written)) {
        // Anything but 0 means that sshd has ended and been collected, so its number is forgotten
        // and goOffline() won't signal it.
        if (::waitpid(m_pid, nullptr, WNOHANG) != 0) {
            m_pid = 0;
            throw std::runtime_error("sshd didn't start: " + firstLine(m_folder / "log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Ending the listening sshd doesn't end connections already made, so the clients are killed as
// well. A client is recognised by the folder's path in its command line, which the wrapper passes
// with -F.
void LoopbackSshd::goOffline()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(std::exchange(m_pid, 0), nullptr, 0);
    }
    std::ifstream clients(m_folder / "clients");
    for (pid_t pid = 0; clients >> pid;) {
        // The number may have gone to another process since.
        if (firstLine("/proc/" + std::to_string(pid) + "/cmdline").find(m_folder) != std::string::npos)
            ::kill(pid, SIGKILL);
    }
}

} // namespace lumvane::test
