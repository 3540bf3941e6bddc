#pragma once

#include "base/Poller.h"
#include "base/Uuid.h"
#include "core/cloud/LiveAgents.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

// One agent on a paired computer: its screen, read for as long as this lives, and the ways to drive it. One action
// runs at a time; another is ignored meanwhile.
class LiveAgentStore {
public:
    // `listed` gives the agent as the computer's list has it, which counts until its screen has been read.
    LiveAgentStore(cloud::CloudStore& cloud, const Uuid& machine, std::function<cloud::LiveAgent()> listed,
                   std::function<void()> onEnded);

    // Observable.
    QString screen() const { return m_screen; }
    bool waiting() const { return m_current.value().value_or(m_listed()).waitingOnYou(); }
    bool busy() const { return m_busy; }
    QString note() const { return m_note; } // what came of the last action, or the last failure
    bool canSend() const { return !busy() && !text.value().trimmed().isEmpty(); }

    QProperty<QString> text;

    void send();
    void press(const cloud::LiveAgents::Answer& answer);
    void interrupt();
    void end();

private:
    Task<cloud::LiveResult> ask(const QString& verb, QJsonObject args);
    Task<> read();
    void run(const QString& verb, const QJsonObject& args, const QString& done, std::function<void()> then);
    void readAndRest();

    cloud::CloudStore& m_cloud;
    const Uuid m_machine;
    const std::function<cloud::LiveAgent()> m_listed;
    const std::function<void()> m_onEnded;
    QProperty<std::optional<cloud::LiveAgent>> m_current;
    QProperty<QString> m_screen;
    QProperty<bool> m_busy;
    QProperty<QString> m_note;
    Poller m_poll;
    TaskScope m_scope;
};

} // namespace lumvane
