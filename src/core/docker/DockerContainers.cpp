/*
 * Runs Docker's command-line tool for each question or change, and turns what it prints into
 * records. The constructor finds the tool and the engine's socket, and run() passes both to every
 * command and throws when one fails. Changes to a list of targets go through runOn(), while
 * succeeds() is for commands whose failure is an answer and not an error.
 */
#include "core/docker/DockerContainers.h"

#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Subprocess.h"
#include "core/docker/DockerFields.h"
#include "platform/DockerInstall.h"

namespace lumvane {

DockerContainers::DockerContainers()
{
    const auto tool = DockerInstall::tool();
    if (!tool)
        throw Failure("Install the Docker CLI to manage containers.");
    const auto socket = DockerInstall::socket();
    if (!socket)
        throw Failure("Start Docker on this computer and refresh the container list.");
    cli = *tool;
    host = "unix://" + *socket;
}

bool DockerContainers::isRunning() const
{
    // The client can't tell the server's version by itself, so a socket with no engine behind it
    // gives false.
    return succeeds({"version", "--format", "{{.Server.Version}}"}, 10s);
}

QList<DockerContainer> DockerContainers::list() const
{
    // The format prints one JSON object a line, and --no-trunc keeps the ids whole.
    const QString listing = run({"container", "ls", "--all", "--no-trunc", "--format", "{{json .}}"}, 60s);
    return Lists::mapped(Lines::split(listing), [](const QString& line) {
        const DockerFields fields(Json::read<QJsonValue>(line.toUtf8()));
        return DockerContainer{fields.required("ID"), fields.required("Names"), fields.required("Image"),
                               Word<DockerDisk::ContainerState>(fields.required("State")), fields.required("Status")};
    });
}

DockerDisk DockerContainers::disk() const
{
    return DockerDisk::parse(run({"system", "df", "-v", "--format", "{{json .}}"}, 60s));
}

void DockerContainers::setRunning(bool running, const DockerContainer& container) const
{
    runOn({container.id}, {"container", running ? "start" : "stop"}, 60s);
}

void DockerContainers::start(const QStringList& ids) const
{
    runOn(ids, {"container", "start"}, 180s);
}

void DockerContainers::stop(const QStringList& ids) const
{
    runOn(ids, {"container", "stop"}, 180s);
}

void DockerContainers::remove(const DockerDisk::Stack& stack, bool keepData) const
{
    // Containers go first, as Docker refuses to remove a volume that a container still uses.
    // --force takes running ones too. A failure throws here, before any volume is touched.
    runOn(Lists::mapped(stack.containers, &DockerDisk::Container::id), {"container", "rm", "--force"}, 300s);
    // This keeps the stack's networks as well as its volumes.
    if (keepData)
        return;
    removeVolumes(Lists::mapped(stack.volumes, &DockerDisk::Volume::name));
    // Docker refuses a network that another stack still uses, which is as it should be.
    for (const QString& network : stack.networks())
        succeeds({"network", "rm", "--", network}, 60s);
}

void DockerContainers::removeContainer(const QString& id) const
{
    // Without --force, Docker refuses a container that is running.
    runOn({id}, {"container", "rm"}, 120s);
}

void DockerContainers::removeVolumes(const QStringList& names) const
{
    runOn(names, {"volume", "rm"}, 300s);
}

void DockerContainers::clearBuildCache() const
{
    run({"builder", "prune", "--all", "--force"}, 600s);
}

QStringList DockerContainers::removeImages(const QStringList& ids) const
{
    // Each image gets a command of its own, so that the result can tell which ones were refused.
    return Lists::filtered(ids, [this](const QString& id) { return !succeeds({"image", "rm", "--", id}, 300s); });
}

QString DockerContainers::run(const QStringList& arguments, Duration timeout) const
{
    // The engine is chosen by --host alone, so a context set in our environment is left out.
    Environment environment = processEnvironment();
    environment.remove("DOCKER_CONTEXT");
    const auto result =
        Subprocess::run(cli, QStringList{"--host", host} + arguments, {.environment = environment, .timeout = timeout});
    if (result.status != 0)
        throw Failure(result.stderr.trimmed().isEmpty() ? "Docker could not complete the operation." : result.stderr);
    return result.stdout;
}

void DockerContainers::runOn(const QStringList& targets, const QStringList& command, Duration timeout) const
{
    // Docker rejects these commands without a target, so an empty list does nothing. The "--"
    // keeps a name that starts with a dash from being read as an option.
    if (!targets.isEmpty())
        run(command + QStringList{"--"} + targets, timeout);
}

bool DockerContainers::succeeds(const QStringList& arguments, Duration timeout) const
{
    try {
        run(arguments, timeout);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

} // namespace lumvane
