#pragma once

#include "app/pages/PageHTML.h"

#include <QHash>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace lumvane {

// Serves agents' documents from memory to a profile that stores nothing, and lets no request out but those to the
// library and font origins.
class PageServer : public QWebEngineUrlSchemeHandler {
public:
    static PageServer& shared();

    PageHTML::Origins origins = PageHTML::Origins::ofThisBuild();

    QWebEngineProfile* profile();
    // Serves the document for as long as `owner` lives, from a host of its own. Gives the address of a page that holds
    // it in a sandboxed frame, and then the document's own.
    QList<QUrl> publish(const QString& document, QObject* owner);
    bool allows(const QUrl& address) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QWebEngineProfile* m_profile = nullptr;
    QHash<QUrl, QByteArray> m_documents;
};

} // namespace lumvane
