#pragma once

#include "base/Dates.h"
#include "base/Poller.h"
#include "base/Uuid.h"

#include <QDateTime>
#include <QProperty>
#include <QSet>

namespace lumvane {

class RuntimeStore;

// Types the user's messages into agents' terminals without typing over their work: a message to a busy agent waits
// until its turn has ended, one message a turn, and one to an agent whose input line holds a draft waits until that
// line is empty. A tool whose screen doesn't show that line gets the message as the user sees the line there. Kept in
// memory only. Getters can be watched.
class SendQueue {
public:
    struct Item {
        Uuid id;
        QString text;
        QDateTime at;

        bool operator==(const Item&) const = default;
    };

    struct Timing {
        Duration tick = 1s;
        Duration readyFor = 2s; // before a waiting message goes in
        Duration startCheck = 250ms; // between two looks at whether the agent has begun on it
    };

    explicit SendQueue(RuntimeStore& runtime);
    SendQueue(RuntimeStore& runtime, Timing timing, Clock clock = Dates::now, BeatClock& beats = BeatClock::events());

    void start();

    QList<Item> queue(const QString& address) const { return m_items.value().value(address); }
    bool sending(const QString& address) const { return m_sending.value().contains(address); }

    // Why the last message didn't go in. The queue is held until the user sends again.
    std::optional<QString> failure(const QString& address) const;

    void send(const QString& text, const QString& address);

    // Interrupts a working agent first.
    void sendNow(const QString& text, const QString& address);

    // False when the item no longer waits.
    bool remove(const Item& item, const QString& address);

private:
    enum class Mode { atItsTurn, interrupting };

    bool takesInput(const QString& address) const;
    bool needsUser(const QString& address) const;
    void deliver(const QString& address);
    Task<> type(QString text, QString address, Mode mode);
    Task<> awaitTurnStart(QString address);
    void putBack(const QString& text, const QString& address, const QString& reason);
    void release(const QString& address);

    RuntimeStore& m_runtime;
    Timing m_timing;
    QProperty<QMap<QString, QList<Item>>> m_items;
    // A message sent now may go in while a waiting one is under way; whichever ends first ends this.
    QProperty<QSet<QString>> m_sending;
    QProperty<QMap<QString, QString>> m_failures;
    Clock m_clock;
    QHash<QString, QDateTime> m_readySince;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
