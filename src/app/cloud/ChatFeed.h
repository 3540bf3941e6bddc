#pragma once

#include "base/Poller.h"
#include "core/cloud/ChatRow.h"
#include "core/cloud/CloudAgent.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

// The selected workspace's chat, reloaded for as long as this lives, and the message that the user is writing to it.
// With an agent it holds only what that agent said or was told, and a post tags it.
class ChatFeed {
public:
    explicit ChatFeed(cloud::CloudStore& cloud, std::optional<cloud::CloudAgent> agent = {});

    QProperty<QString> draft;

    // Observable.
    QList<cloud::ChatRow> rows() const;
    std::optional<Uuid> lastMessage() const;
    bool loaded() const { return m_loaded; }
    bool sending() const { return m_sending; }
    // Why the last post failed, or why nothing has been loaded yet.
    std::optional<QString> error() const { return m_error; }

    // Posts the draft, unless it is blank or a post is under way. A failed post keeps it.
    void send();

private:
    Task<> poll();
    Task<> load();
    Task<> post(QString text);

    cloud::CloudStore& m_cloud;
    std::optional<cloud::CloudAgent> m_agent;
    QProperty<QList<cloud::ChatMessage>> m_messages;
    QProperty<std::optional<Uuid>> m_me;
    QProperty<bool> m_loaded;
    QProperty<bool> m_sending;
    QProperty<std::optional<QString>> m_error;
    int m_loadsStarted = 0;
    int m_loadShown = 0;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
