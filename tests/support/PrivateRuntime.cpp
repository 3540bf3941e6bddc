/*
 * Points tests at the runtime from the build folder, by environment variable, as a local archive
 * or through store options, and stops its servers at the end.
 */
#include "support/PrivateRuntime.h"

#include "core/link/RuntimeArchive.h"
#include "support/BuildPaths.h"
#include "support/RuntimeServers.h"

namespace lumvane::test {

PrivateRuntime::PrivateRuntime()
{
    qputenv("LUMVANE_RUNTIME", program().toUtf8());
}

PrivateRuntime::~PrivateRuntime()
{
    stopRuntimeServers(qgetenv("XDG_RUNTIME_DIR").toStdString());
}

QString PrivateRuntime::program()
{
    return buildPath("Lumvane/bin/lumvane-runtime");
}

RuntimeInstall::Archive PrivateRuntime::archive()
{
    return {QUrl::fromLocalFile(buildPath("Lumvane/bin/") + RuntimeArchive::fileName), RuntimeArchive::sha256};
}

RuntimeStore::Options PrivateRuntime::quickOptions()
{
    // Intervals of 30 to 100 ms keep tests that wait for a poll or a retry short.
    return {.loginEnvironment = processEnvironment,
            .archive = archive,
            .pollInterval = 30ms,
            .retryDelay = 50ms,
            .readyInterval = 100ms,
            .stopInterval = 50ms};
}

} // namespace lumvane::test
