/*
 * Locates a Docker installation by probing fixed paths for the command line tool, the daemon's
 * socket, the virtual machine's disk and the signs of which service starts it. The order of the
 * candidates is their preference, and nothing is returned when none fits. The functions only look:
 * startCommand returns a command for its caller to run.
 */
#include "platform/DockerInstall.h"

#include "base/Environment.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"

namespace lumvane::DockerInstall {
namespace {

// A prefix for system-wide paths: "/tmp/r" turns "/usr/bin/docker" into "/tmp/r/usr/bin/docker".
// Paths under the home folder don't take it.
QString systemRoot()
{
    return environmentValue("LUMVANE_DOCKER_ROOT").value_or("");
}

} // namespace

std::optional<QString> tool()
{
    const QString root = systemRoot();
    const QStringList places{
        Paths::home() + "/.docker/bin/docker",   root + "/opt/homebrew/bin/docker",
        root + "/usr/local/bin/docker",          root + "/Applications/Docker.app/Contents/Resources/bin/docker",
        Paths::home() + "/.orbstack/bin/docker", root + "/usr/bin/docker",
    };
    return Lists::first(places, Files::isExecutable);
}

std::optional<QString> socket()
{
    // The user's own sockets come before the system-wide one. Existing is enough here; whether a
    // daemon answers isn't checked.
    QStringList places{
        Paths::home() + "/.docker/run/docker.sock",
        Paths::home() + "/.orbstack/run/docker.sock",
        Paths::home() + "/.docker/desktop/docker.sock",
    };
    if (const auto runtime = environmentValue("XDG_RUNTIME_DIR"))
        places.append(Paths::join(*runtime, "docker.sock"));
    places.append(systemRoot() + "/var/run/docker.sock");
    return Lists::first(places, Files::exists);
}

std::optional<QString> diskFile()
{
    const QString folder = Paths::home() + "/.docker/desktop/vms/0/data/";
    return Lists::first(QStringList{folder + "Docker.raw", folder + "Docker.qcow2"}, Files::exists);
}

std::optional<QStringList> startCommand()
{
    const QString root = systemRoot();
    const QString systemctl = findProgram("systemctl", processEnvironment()).value_or("/usr/bin/systemctl");
    // The order decides when several are installed: Docker Desktop, then the rootless engine, then
    // the system's, whose command has no "--user".
    if (Files::isFolder(root + "/opt/docker-desktop"))
        return QStringList{systemctl, "--user", "start", "docker-desktop"};
    // The engine without root is a service of the user's own.
    if (Files::exists(Paths::configHome() + "/systemd/user/docker.service"))
        return QStringList{systemctl, "--user", "start", "docker"};
    for (const char* folder : {"/usr/bin", "/usr/sbin", "/usr/local/bin"}) {
        if (Files::isExecutable(root + folder + "/dockerd"))
            return QStringList{systemctl, "start", "docker"};
    }
    return {};
}

} // namespace lumvane::DockerInstall
