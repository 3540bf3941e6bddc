#pragma once

#include <filesystem>
#include <sys/types.h>

namespace lumvane::test {

/// Another machine: a real sshd on loopback with its own keys and home folder. Put binFolder() first on the runtime's
/// PATH and add the machine `target`; the ssh found there knows no other host and reads none of the user's files.
class LoopbackSshd {
public:
    static constexpr const char* target = "tester@faraway";

    LoopbackSshd();
    LoopbackSshd(const LoopbackSshd&) = delete;
    ~LoopbackSshd();

    std::filesystem::path binFolder() const { return m_folder / "bin"; }
    std::filesystem::path home() const { return m_folder / "home"; }

    /// Cuts every connection and takes no new one. What runs on the machine keeps running.
    void goOffline();
    void goOnline();

private:
    std::filesystem::path m_folder;
    int m_port = 0;
    pid_t m_pid = 0;
};

} // namespace lumvane::test
