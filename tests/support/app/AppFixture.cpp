#include "support/app/AppFixture.h"
#include "app/roles/WelcomeFlow.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
#include "core/history/FoundProject.h"
#include "core/sessions/ClaudeSessions.h"
#include "support/Test.h"
#include "support/Wait.h"

#include <unistd.h>

namespace lumvane::test {

AppFixture::AppFixture(RuntimeStore::Options options)
    : model(std::move(options))
{
    model.welcome().finish({}, std::nullopt);
    model.start();
    if (!waitUntil([this] { return model.runtime().phase() == RuntimeStore::Phase::ready; }))
        throw Failure("The runtime didn't come up. " + model.runtime().phase().message);
}

AppFixture::~AppFixture()
{
    model.stop();
}

QString AppFixture::run(const QString& script, const QString& name)
{
    const QString report = R"(report() { printf '\033]7501;state=%s\033\\' "$1"; }; )";
    return await(model.runtime().start({.argv = {"sh", "-c", report + script}, .name = name}));
}

ClaudeSession AppFixture::enrol(const QString& id, const QString& status, qint32 pid, const QString& tool)
{
    const QJsonObject record{{"pid", pid ? pid : ::getpid()},
                             {"sessionId", id},
                             {"name", id},
                             {"status", status},
                             {"tool", tool},
                             {"cwd", inHome("")}};
    Files::write(ClaudeSessions::directory() + "/" + id + ".json", Json::compact(record));
    const auto listed = [&] {
        await(model.local().poll());
        return model.local().session(id).value_or(ClaudeSession()).status == Word<ClaudeSession::Status>(status);
    };
    EXPECT_TRUE(waitUntil(listed));
    return model.local().session(id).value();
}

bool AppFixture::waitForPhase(const QString& address, const AgentPhase& wanted, Duration timeout)
{
    return waitUntil([&] { return model.runtime().phases().value(address, AgentPhase::ended) == wanted; }, timeout);
}

bool AppFixture::waitForScreen(const QString& address, const QString& text, Duration timeout)
{
    return waitUntil([&] { return await(model.runtime().read(address)).contains(text); }, timeout);
}

} // namespace lumvane::test
