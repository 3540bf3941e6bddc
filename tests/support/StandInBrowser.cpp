/*
 * Registers itself with QDesktopServices for its schemes and queues the links that arrive. take()
 * hands them out oldest first, and follow() loads one to read where it redirects.
 */
#include "support/StandInBrowser.h"

#include "support/Wait.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace lumvane::test {

StandInBrowser::StandInBrowser(QStringList schemes)
    : m_schemes(std::move(schemes))
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

StandInBrowser::~StandInBrowser()
{
    // Otherwise QDesktopServices would go on calling an object that is gone.
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

QUrl StandInBrowser::take()
{
    if (!waitUntil([this] { return !opened.isEmpty(); }))
        throw Failure("No link was opened.");
    return opened.takeFirst();
}

QUrl StandInBrowser::follow()
{
    QNetworkAccessManager network;
    // The redirect itself is the result, and its target may have a scheme that can't be loaded.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QNetworkReply* reply = network.get(QNetworkRequest(take()));
    if (!waitUntil([reply] { return reply->isFinished(); }))
        throw Failure("The page didn't load.");
    return QUrl::fromEncoded(reply->rawHeader("Location"));
}

} // namespace lumvane::test

#include "moc_StandInBrowser.cpp"
