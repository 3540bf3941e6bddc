#include "core/docker/DockerApp.h"

#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/DockerInstall.h"

namespace lumvane::DockerApp {

bool installed()
{
    return DockerInstall::startCommand().has_value();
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
    if (const auto command = DockerInstall::startCommand())
        co_await attempt(Subprocess::runAsync(command->first(), command->mid(1), {.timeout = timeToTypeAPassword}));
}

} // namespace lumvane::DockerApp
