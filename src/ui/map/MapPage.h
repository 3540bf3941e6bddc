#pragma once

#include "base/TaskScope.h"
#include "ui/web/WebPage.h"

#include <QDeadlineTimer>
#include <QProperty>
#include <QTimer>

class QWebEngineLoadingInfo;

namespace lumvane {

class MapStore;
class WebView;

// The bridge to the site's map page: loads it, tries again when it fails, hands it the scene, and carries its requests
// back. It speaks only with the main frame, and only while that is at the site's origin.
class MapPage : public WebPage {
public:
    struct Waits {
        Duration giveUp = 30s; // for the page to say that it is ready
        Duration retry = 30s; // after a failure
    };

    explicit MapPage(Waits waits);
    ~MapPage() override;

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

    // A place that shows the page's one view, for a layout to adopt. The view goes back to the page as the place ends:
    // a document that the page loads without a view may never be drawn in a later one.
    QWidget* makePlace();

    // Does nothing while the page of this site is loaded or being tried.
    void load();

    // The page gets the JSON once it is ready, and only when it has not got it already.
    void setScene(const QString& json);

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType type, bool isMainFrame) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WebView& view();
    void awaitReady(bool awaiting);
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
    bool m_clearing = false; // an empty page is loading in the place of a failed one
    QProperty<bool> m_ready;
    QProperty<bool> m_failed;
    QString m_scene;
    QString m_sent;
    QDeadlineTimer m_click; // runs for a moment after the user's own click or key
    std::unique_ptr<WebView> m_view;
    bool m_awaiting = false; // a load has begun, and the page has not said that it is ready
    int m_loads = 0;
    QTimer m_giveUp; // runs only while the page is on screen
    QTimer m_retry;
    TaskScope m_scope;
};

} // namespace lumvane
