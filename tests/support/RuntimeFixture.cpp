/*
 * Brings a store up on the private runtime before a test goes on, then starts shell scripts in its
 * terminals and polls until a wanted phase or text shows up.
 */
#include "support/RuntimeFixture.h"

#include "support/Wait.h"

namespace lumvane::test {

RuntimeFixture::RuntimeFixture(RuntimeStore::Options options)
    : store(std::move(options))
{
    // Set before start(), so that notices given during the start are collected too.
    store.onNotice = [this](const QString& message) { notices << message; };
    await(store.start());
    if (store.phase() != RuntimeStore::Phase::ready)
        throw Failure("The runtime didn't come up. " + store.phase().message);
}

QString RuntimeFixture::run(const QString& script, const QString& name)
{
    return await(store.start({.argv = {"sh", "-c", script}, .name = name}));
}

bool RuntimeFixture::waitForPhase(const QString& address, const AgentPhase& wanted, Duration timeout) const
{
    return waitUntil([&] { return phase(address) == wanted; }, timeout);
}

bool RuntimeFixture::waitForScreen(const QString& address, const QString& text, Duration timeout)
{
    return waitUntil([&] { return await(store.read(address)).contains(text); }, timeout);
}

} // namespace lumvane::test
