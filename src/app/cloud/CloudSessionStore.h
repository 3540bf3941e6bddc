#pragma once

#include "app/cloud/CloudNeeds.h"
#include "base/Poller.h"
#include "core/cloud/SessionDetail.h"
#include "core/cloud/TranscriptPage.h"

#include <QProperty>

namespace lumvane {

// One session on a paired computer, reloaded until it has finished and its transcript has been read to the end.
class CloudSessionStore {
public:
    using Event = cloud::TranscriptPage::Event;

    CloudSessionStore(const CloudNeeds& needs, const Uuid& id, Duration interval = 3s);

    // Observable.
    std::optional<cloud::SessionDetail> detail() const { return m_detail; }
    QList<Event> events() const { return m_events; }
    std::optional<QString> error() const { return m_error; } // of the last load
    bool retrying() const { return m_retrying; }
    bool live() const { return m_detail.value() && m_detail.value()->active(); }

    bool reloads() const { return m_poll.active(); }

    // A failure of these becomes the window's notice, also when the store is gone by then.
    void answer(const Uuid& call, bool allow);
    void cancel();
    // Starts a follow-up session, "fix" or "redo", and selects it. Ignored while one is being started.
    void retry(const QString& mode);

private:
    Task<> load();
    Task<> readTranscript();
    void append(const QList<Event>& page);
    template <typename T>
    Task<> reloadAfter(Task<T> action);
    Task<> followUp(QString mode);

    cloud::CloudStore& m_cloud;
    Navigation& m_navigation;
    UserActions& m_actions;
    const Uuid m_id;
    QProperty<std::optional<cloud::SessionDetail>> m_detail;
    QProperty<QList<Event>> m_events;
    QProperty<std::optional<QString>> m_error;
    QProperty<bool> m_retrying;
    std::optional<qint64> m_after; // set while the backend has a further page
    QSet<qint64> m_seen;
    Poller m_poll;
    TaskScope m_scope;
};

} // namespace lumvane
