#pragma once

#include "base/TaskScope.h"
#include "ui/web/WebPage.h"

#include <QDeadlineTimer>
#include <QProperty>
#include <QTimer>

class QWebEngineLoadingInfo;

namespace lumvane {

class MapStore;

// The bridge to the site's map page: loads it, tries again when it fails, hands it the scene, and carries its requests
// back. It speaks only with the main frame, and only while that is at the site's origin.
class MapPage : public WebPage {
public:
    struct Waits {
        Duration giveUp = 30s; // for the page to say that it is ready
        Duration retry = 30s; // after a failure
    };

    explicit MapPage(Waits waits);

    // The store's page, which is made now if it has none.
    static MapPage& of(MapStore& store);

    // The path in the application that an address of the site stands for; none for the map itself.
    static std::optional<QString> target(const QUrl& address);

    // Observable, and never both true. `failed` lasts through the retries.
    bool ready() const { return m_ready; }
    bool failed() const { return m_failed; }

    std::function<void(const QString& path)> open;
    // Gives the sentence for the page to show, if any.
    std::function<Task<std::optional<QString>>(QString id, std::optional<QString> option)> answer;

    // A view of the page, for a layout to adopt. The page outlives it.
    QWidget* makeView();

    // Does nothing while the page of this site is loaded or being tried.
    void load();

    // The page gets the JSON once it is ready, and only when it has not got it already.
    void setScene(const QString& json);

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType type, bool isMainFrame) override;

private:
    void reload();
    void fail();
    void send();
    void tell(const QString& script);
    bool divert(const QUrl& address, bool clicked);
    void loadChanged(const QWebEngineLoadingInfo& load);
    void heard(const QJsonObject& envelope);
    void receive(const QJsonObject& message);

    QUrl m_site;
    QString m_origin; // of the document that is shown, as it spells it
    bool m_refused = false; // that document came with an error, or too late
    QProperty<bool> m_ready;
    QProperty<bool> m_failed;
    QString m_scene;
    QString m_sent;
    QDeadlineTimer m_click; // runs for a moment after the user's own click or key
    QTimer m_giveUp;
    QTimer m_retry;
    TaskScope m_scope;
};

} // namespace lumvane
