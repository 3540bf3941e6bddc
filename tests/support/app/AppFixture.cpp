#include "support/app/AppFixture.h"

#include "core/history/FoundProject.h"
#include "support/Wait.h"

namespace lumvane::test {

AppFixture::AppFixture()
{
    model.finishWelcome({}, std::nullopt);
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

bool AppFixture::waitForPhase(const QString& address, const AgentPhase& wanted, Duration timeout)
{
    return waitUntil([&] { return model.runtime().phases().value(address, AgentPhase::ended) == wanted; }, timeout);
}

bool AppFixture::waitForScreen(const QString& address, const QString& text, Duration timeout)
{
    return waitUntil([&] { return await(model.runtime().read(address)).contains(text); }, timeout);
}

} // namespace lumvane::test
