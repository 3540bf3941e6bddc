#pragma once

#include "app/pages/BrowserStore.h"
#include "ui/web/WebPage.h"

#include <QTimer>

class QWebEngineLoadingInfo;

namespace lumvane {

// The browser's one web page. It keeps its cookies and site data between runs, and reports to the store.
class BrowserPage : public WebPage, public BrowserStore::Page {
public:
    // The store's page, which is made now if it has none.
    static BrowserPage& of(BrowserStore& store);

    QUrl location() const override { return url(); }
    void visit(const QUrl& address) override;
    void refresh() override { triggerAction(Reload); }
    void evaluate(const QString& script) override { run(script, World::application); }
    QImage snapshot() const override;

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType type, bool isMainFrame) override;

private:
    explicit BrowserPage(BrowserStore& store);

    void mirror(WebAction step, QProperty<bool>& possible);
    void heard(const QJsonObject& message);
    void loadChanged(const QWebEngineLoadingInfo& load);
    void giveUp();

    BrowserStore& m_store;
    QTimer m_patience;
    bool m_committed = false; // the current load has shown its page, so a later failure leaves that page be
};

} // namespace lumvane
