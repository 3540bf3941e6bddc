/*
 * Holds messages in a list per address and types them into the agent's terminal when its turn
 * allows. A message for a ready agent with nothing ahead of it is typed at once; otherwise it
 * joins the list, and the poller that start() sets going hands it over later. Both ways end in
 * type(), which marks the address as sending while it runs, so that deliver() starts nothing
 * beside it. A message that fails returns to the front and holds its list until the next send.
 */
#include "app/sessions/SendQueue.h"

#include "base/Dates.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"

namespace lumvane {
namespace {

// With the default startCheck of 250 ms, 12 checks give an agent 3 seconds to show that it works.
constexpr int startChecks = 12;

const QString waitsForAnswer = "It's waiting for your answer, so the message waits until you answer it.";

SendQueue::Item newItem(const QString& text)
{
    return {Uuid::random(), text, Dates::now()};
}

// Gives nothing for a missing or dead terminal, so takesInput() and needsUser() are both false
// there.
std::optional<AgentPhase> phaseAt(const RuntimeStore& runtime, const QString& address)
{
    const auto terminal = runtime.terminal(address);
    return terminal && terminal->live() ? std::optional(runtime.phase(*terminal)) : std::nullopt;
}

} // namespace

SendQueue::SendQueue(RuntimeStore& runtime)
    : SendQueue(runtime, Timing())
{
}

SendQueue::SendQueue(RuntimeStore& runtime, Timing timing, Clock clock, BeatClock& beats)
    : m_runtime(runtime)
    , m_timing(timing)
    , m_clock(std::move(clock))
    , m_poller(beats)
{
}

void SendQueue::start()
{
    m_poller.start(m_timing.tick, [this] {
        for (const QString& address : m_items.value().keys())
            deliver(address);
    });
}

std::optional<QString> SendQueue::failure(const QString& address) const
{
    return Strings::nonEmpty(m_failures.value().value(address));
}

void SendQueue::send(const QString& text, const QString& address)
{
    const QString message = text.trimmed();
    if (message.isEmpty())
        return;
    // Lifts the hold first, so older messages can move again; the new one still queues behind
    // them.
    release(address);
    if (takesInput(address) && queue(address).isEmpty() && !sending(address))
        launch(type(message, address, Mode::atItsTurn));
    else
        modify(m_items, [&](auto& items) { items[address].append(newItem(message)); });
}

void SendQueue::sendNow(const QString& text, const QString& address)
{
    release(address);
    launch(type(text, address, Mode::interrupting));
}

bool SendQueue::remove(const Item& item, const QString& address)
{
    QList<Item> rest = queue(address);
    if (rest.removeIf([&](const Item& waiting) { return waiting.id == item.id; }) == 0)
        return false;
    // The key goes with its last item, because deliver() takes the first item of a key's list
    // without testing for an empty one.
    modify(m_items, [&](auto& items) {
        if (rest.isEmpty())
            items.remove(address);
        else
            items[address] = rest;
    });
    return true;
}

bool SendQueue::takesInput(const QString& address) const
{
    const auto phase = phaseAt(m_runtime, address);
    return phase == AgentPhase::done || phase == AgentPhase::idle;
}

bool SendQueue::needsUser(const QString& address) const
{
    return phaseAt(m_runtime, address) == AgentPhase::needs;
}

void SendQueue::deliver(const QString& address)
{
    const auto terminal = m_runtime.terminal(address);
    if (!terminal || sending(address) || failure(address))
        return;
    if (!takesInput(address)) {
        // Readiness has to be unbroken, so a tick that finds the agent busy restarts the wait.
        // Once the terminal is dead, its waiting messages are dropped.
        m_readySince.remove(address);
        if (!terminal->live())
            modify(m_items, [&](auto& items) { items.remove(address); });
        return;
    }

    if (!m_readySince.contains(address))
        m_readySince.insert(address, m_clock());
    // With the defaults, an agent first seen ready at 10:00:00 gets its message no earlier than
    // 10:00:02.
    if (m_readySince[address].msecsTo(m_clock()) < m_timing.readyFor.count())
        return;
    m_readySince.remove(address);
    const Item next = queue(address).first();
    // Taken out before typing, so that no later tick finds it again; type() puts it back if it
    // can't go in.
    remove(next, address);
    launch(type(next.text, address, Mode::atItsTurn));
}

Task<> SendQueue::type(QString text, QString address, Mode mode)
{
    modify(m_sending, [&](QSet<QString>& addresses) { addresses.insert(address); });
    try {
        if (mode == Mode::interrupting) {
            co_await m_scope(m_runtime.interruptAndWait(address));
            // Text typed now could land as the answer to the agent's question. The catch below
            // puts the message back with this reason.
            if (needsUser(address))
                throw Failure(waitsForAnswer);
        }
        if (!co_await m_scope(m_runtime.sendOntoEmptyLine(address, text, RuntimeStore::Words::users))) {
            // What the user has typed in the terminal itself is theirs: the message waits until that line is empty.
            modify(m_items, [&](auto& items) { items[address].prepend(newItem(text)); });
        } else if (mode == Mode::atItsTurn) {
            // The address still counts as sending during this wait, which keeps deliver() from
            // typing the next message.
            co_await awaitTurnStart(address);
        }
    } catch (const Failure& error) {
        putBack(text, address, describe(error));
    }
    modify(m_sending, [&](QSet<QString>& addresses) { addresses.remove(address); });
}

// Until the agent shows that it has begun, it would look ready for the next message.
Task<> SendQueue::awaitTurnStart(QString address)
{
    for (int check = 0; check < startChecks; ++check) {
        co_await m_scope.delay(m_timing.startCheck);
        if (phaseAt(m_runtime, address) == AgentPhase::working)
            break;
    }
}

void SendQueue::putBack(const QString& text, const QString& address, const QString& reason)
{
    modify(m_items, [&](auto& items) { items[address].prepend(newItem(text)); });
    modify(m_failures, [&](auto& failures) { failures[address] = reason; });
}

void SendQueue::release(const QString& address)
{
    modify(m_failures, [&](auto& failures) { failures.remove(address); });
}

} // namespace lumvane
