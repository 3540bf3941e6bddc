#include "core/docker/DockerApp.h"

#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/DockerInstall.h"

namespace lumvane::DockerApp {

// Here Docker's tool is installed with its engine, so a tool whose engine doesn't answer is Docker that isn't running,
// as the containers window says too.
bool installed()
{
    return DockerInstall::tool() || DockerInstall::startCommand();
}

std::optional<qint64> diskFileBytes()
{
    CALLED_ON(worker);
    const auto file = DockerInstall::diskFile();
    return file ? WorktreeInventory::diskBytes(*file) : std::nullopt;
}

Task<> open()
{
    constexpr Duration timeToTypeAPassword = 120s;
    const auto command = co_await background(DockerInstall::startCommand);
    if (!command)
        throw Failure("Docker can't be started from here: no service or program that starts its engine was found.");
    const Subprocess::Output output =
        co_await Subprocess::runAsync(command->first(), command->mid(1), {.timeout = timeToTypeAPassword});
    if (output.status != 0)
        throw Failure("Docker didn't start: "
                      + Strings::nonEmpty(output.stderr.trimmed()).value_or(command->join(u' ') + " failed."));
}

} // namespace lumvane::DockerApp
