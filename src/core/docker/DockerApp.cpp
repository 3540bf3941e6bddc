#include "core/docker/DockerApp.h"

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
    if (const auto command = co_await background(DockerInstall::startCommand))
        co_await attempt(Subprocess::runAsync(command->first(), command->mid(1), {.timeout = timeToTypeAPassword}));
}

} // namespace lumvane::DockerApp
