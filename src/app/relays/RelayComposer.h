#pragma once

#include "app/relays/RelayDraft.h"
#include "base/TaskScope.h"

#include <QMap>
#include <QProperty>

namespace lumvane {

class LocalSessionStore;
class ToolsStore;

// What is being written on the Relays page: a text for each pair of ends, which stays until it has been relayed.
class RelayComposer {
public:
    RelayComposer(LocalSessionStore& local, ToolsStore& tools);

    QString text(const RelayDraft& draft) const;
    void setText(const RelayDraft& draft, const QString& text);
    // Adds the last thing that the sending session said.
    void addLastReply(const RelayDraft& draft);

    bool canSend(const RelayDraft& draft) const;
    void send(const RelayDraft& draft);

    QProperty<std::optional<QString>> error;

private:
    using Key = std::pair<QString, std::optional<QString>>;

    LocalSessionStore& m_local;
    ToolsStore& m_tools;
    QProperty<QMap<Key, QString>> m_texts;
    QProperty<QList<RelayDraft>> m_sending;
    TaskScope m_scope;
};

} // namespace lumvane
