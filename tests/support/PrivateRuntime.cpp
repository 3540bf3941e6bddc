#include "support/PrivateRuntime.h"

#include "core/link/RuntimeArchive.h"
#include "core/link/RuntimeConnection.h"
#include "core/link/RuntimeJSON.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// A server that is told to restart leaves as soon as no terminal is live, and nothing starts the next one.
Task<> endServer()
{
    const auto link = std::make_shared<RuntimeConnection>(PrivateRuntime::program(), processEnvironment());
    const Deferred<> gone;
    link->onDisconnect = [gone](const QString&) { gone.resolve(); };
    co_await link->connect();
    const QJsonObject live = (co_await link->call("terminal.list")).toObject();
    // All at once, and unawaited: one that has just ended by itself is no failure.
    for (const RuntimeTerminal& terminal : RuntimeJSON::list<RuntimeTerminal>(live, "terminals"))
        link->call("terminal.kill", {{"terminal", terminal.address}});
    co_await link->call("server.restart");
    co_await gone.wait();
}

} // namespace

PrivateRuntime::PrivateRuntime()
{
    qputenv("LUMVANE_RUNTIME", program().toUtf8());
}

PrivateRuntime::~PrivateRuntime()
{
    EXPECT_NO_THROW(await(endServer()));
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
    return {.loginEnvironment = processEnvironment,
            .archive = archive,
            .pollInterval = 30ms,
            .retryDelay = 50ms,
            .readyInterval = 100ms,
            .stopInterval = 50ms};
}

} // namespace lumvane::test
