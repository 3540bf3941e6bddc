#include "app/cloud/LiveAgentStore.h"

#include "core/cloud/CloudStore.h"

namespace lumvane {
namespace {

constexpr Duration readInterval = 4s;
constexpr int screenLines = 200;

} // namespace

LiveAgentStore::LiveAgentStore(cloud::CloudStore& cloud, const Uuid& machine, std::function<cloud::LiveAgent()> listed,
                               std::function<void()> onEnded)
    : m_cloud(cloud)
    , m_machine(machine)
    , m_listed(std::move(listed))
    , m_onEnded(std::move(onEnded))
{
    m_poll.start(readInterval, [this] { return read(); });
}

void LiveAgentStore::send()
{
    if (!canSend())
        return;
    const QString sent = text;
    run("send", {{"text", sent}, {"force", waiting()}}, "Sent.", [=, this] {
        // What was typed meanwhile stays.
        if (text.value().startsWith(sent))
            text = text.value().mid(sent.size());
        readAndRest();
    });
}

void LiveAgentStore::press(const cloud::LiveAgents::Answer& answer)
{
    run("keys", {{"keys", Json::encode(answer.keys)}}, "Pressed " + answer.label + '.', [this] { readAndRest(); });
}

void LiveAgentStore::interrupt()
{
    run("interrupt", {}, "Stopped its current turn.", [this] { readAndRest(); });
}

void LiveAgentStore::end()
{
    run("stop", {}, "Ended.", [this] {
        m_busy = false;
        m_onEnded();
    });
}

Task<cloud::LiveResult> LiveAgentStore::ask(const QString& verb, QJsonObject args)
{
    args["agent"] = m_listed().id;
    return m_scope(m_cloud.liveAsk(m_machine, verb, args, m_scope.token()));
}

Task<> LiveAgentStore::read()
{
    try {
        const cloud::LiveResult result = co_await ask("read", {{"lines", screenLines}});
        if (result.text)
            m_screen = *result.text;
        if (result.agent)
            m_current = result.agent;
    } catch (const Failure& failure) {
        m_note = describe(failure);
    }
}

void LiveAgentStore::run(const QString& verb, const QJsonObject& args, const QString& done, std::function<void()> then)
{
    if (m_busy)
        return;
    m_busy = true;
    m_note = QString();
    m_scope.run(
        ask(verb, args),
        [=, this](const cloud::LiveResult&) {
            m_note = done;
            then();
        },
        [this](const QString& failure) {
            m_note = failure;
            m_busy = false;
        });
}

void LiveAgentStore::readAndRest()
{
    m_scope.run(read(), [this] { m_busy = false; });
}

} // namespace lumvane
