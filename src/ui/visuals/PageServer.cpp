/*
 * Keeps published documents in memory and answers for them under a private scheme. publish()
 * enters a document and its framing page in `m_documents`; requestStarted() serves from that
 * table, and entries go when their owner is destroyed. The profile's Gate asks allows() about
 * requests, so the same table also decides which private addresses may load.
 */
#include "ui/visuals/PageServer.h"

#include "base/Files.h"
#include "base/Url.h"
#include "base/Uuid.h"
#include "ui/kit/Theme.h"
#include "ui/web/WebEngine.h"
#include "ui/web/WebPage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>

namespace lumvane {
namespace {

class Gate : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& request) override
    {
        request.block(!PageServer::shared().allows(request.requestUrl()));
    }
};

} // namespace

// The application object must exist before the first call, because it becomes the server's parent.
PageServer& PageServer::shared()
{
    static auto* server = new PageServer(QCoreApplication::instance());
    return *server;
}

QWebEngineProfile* PageServer::profile()
{
    // Handler and interceptor are installed as the profile is made, before any page can get hold
    // of it.
    if (!m_profile) {
        m_profile = new QWebEngineProfile(QCoreApplication::instance()); // without a name it is off the record
        m_profile->installUrlSchemeHandler(WebEngine::privateScheme, this);
        m_profile->setUrlRequestInterceptor(new Gate(m_profile));
        WebPage::injectEverywhere(m_profile, "no-frames", WebPage::World::application);
    }
    return m_profile;
}

QList<QUrl> PageServer::publish(const QString& document, QObject* owner)
{
    static const QString frame = Files::readText(":/pages/agent-frame.html").value_or("");
    // A random host gives each document an origin apart from the others. It is in lower case, the
    // form to which URL hosts are normalised, so that a request's address matches its key in the
    // table.
    const QUrl outer(QString("%1://%2/").arg(WebEngine::privateScheme, Uuid::random().lower()));
    const QUrl inner = Url::appending(outer, "document");
    // The theme is written into the stored bytes, so a later change of theme doesn't alter a page
    // already published.
    m_documents.insert(outer, frame.arg(Theme::isDark() ? "dark" : "light").toUtf8());
    m_documents.insert(inner, document.toUtf8());
    connect(owner, &QObject::destroyed, this, [=, this] {
        m_documents.remove(outer);
        m_documents.remove(inner);
    });
    return {outer, inner};
}

bool PageServer::allows(const QUrl& address) const
{
    // Published addresses must match exactly; data and blob URLs carry or name content that the
    // browser already has. Anything else must be a web address of a listed origin.
    if (m_documents.contains(address) || address.scheme() == u"data" || address.scheme() == u"blob")
        return true;
    const QStringList allowed = origins.libraries + QStringList{origins.fontStyles, origins.fontFiles};
    return Url::isWeb(address)
        && std::ranges::any_of(allowed, [&](const QString& origin) { return Url::sameOrigin(address, QUrl(origin)); });
}

void PageServer::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (!m_documents.contains(job->requestUrl()))
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    // The job owns the buffer, which must stay alive while the reply is read from it.
    auto* body = new QBuffer(job);
    body->setData(m_documents.value(job->requestUrl()));
    job->reply("text/html", body);
}

} // namespace lumvane
