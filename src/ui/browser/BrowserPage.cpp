/*
 * Loads web pages for the BrowserStore and reports their progress to it. visit() starts a load and
 * a timer; a "committed" message stops the timer, and loadChanged then settles whether the load
 * finished or failed. Navigation is limited to a few schemes. The store owns the page while the
 * page writes into the store, so the order in which things are torn down matters.
 */
#include "ui/browser/BrowserPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace lumvane {
namespace {

constexpr Duration longestWait = 60s;
constexpr char timedOut[] = "The request timed out.";

// The engine's network errors.
enum NetError {
    // The code of a load that was stopped or replaced by another, which is not reported as a
    // failure.
    aborted = -3,
    slow = -7,
    unknownHost = -105,
    offline = -106,
    slowToConnect = -118,
    unsafePort = -312,
};

QWebEngineProfile* browserProfile()
{
    // The profile belongs to the application rather than to a page, because the engine needs it to
    // outlive its pages. Having a name, it keeps its data on disk.
    static auto* profile = new QWebEngineProfile("browser", QCoreApplication::instance());
    return profile;
}

bool isAllowed(const QUrl& address)
{
    static const QStringList schemes{"http", "https", "about", "blob", "data"};
    // QUrl gives schemes in lower case, so "HTTPS:" matches too; an address without a scheme is
    // turned down.
    return schemes.contains(address.scheme());
}

// An error status comes with the server's own page, so it is no failure.
std::optional<QString> failureOf(const QWebEngineLoadingInfo& load)
{
    // Network errors are negative: -105 goes on to get a message, while 404 stops here. A load of
    // a scheme that isn't allowed is left out as well.
    if (load.status() != QWebEngineLoadingInfo::LoadFailedStatus || load.errorCode() >= 0 || load.errorCode() == aborted
        || !isAllowed(load.url()))
        return {};
    switch (load.errorCode()) {
    case slow:
    case slowToConnect:
        return timedOut;
    case unknownHost:
        return "A server with that name could not be found.";
    case offline:
        return "The Internet connection appears to be offline.";
    case unsafePort:
        return "The browser doesn't open pages on this port.";
    }
    // The codes above are matched before the domain, so a slow connection reads as a timeout and
    // not as a failed connection.
    if (load.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return "The certificate for this server is invalid.";
    if (load.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain)
        return "Could not connect to the server.";
    return "The page could not be loaded (" + load.errorString() + ").";
}

} // namespace

BrowserPage& BrowserPage::of(BrowserStore& store)
{
    // Made at first use and then kept in the store, so later callers get the same page with its
    // history. The cast relies on the store holding no other kind of page.
    if (!store.page)
        store.page.reset(new BrowserPage(store));
    return static_cast<BrowserPage&>(*store.page);
}

BrowserPage::BrowserPage(BrowserStore& store)
    : WebPage(browserProfile())
    , m_store(store)
{
    listen(Senders::application, std::bind_front(&BrowserPage::heard, this));
    inject("committed", World::application);
    inject("annotate", World::application);

    m_patience.setSingleShot(true);
    m_patience.callOnTimeout(this, &BrowserPage::giveUp);
    mirror(Back, store.canGoBack);
    mirror(Forward, store.canGoForward);
    // The timer is the context because it ends first: the engine still signals while the page is taken apart.
    connect(this, &QWebEnginePage::loadingChanged, &m_patience, std::bind_front(&BrowserPage::loadChanged, this));
    connect(this, &QWebEnginePage::urlChanged, &m_patience, [&store](const QUrl& address) {
        // An empty address is skipped, so the store keeps the last one.
        if (!address.isEmpty())
            store.address = address.toString(QUrl::FullyEncoded);
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](const QWebEngineNewWindowRequest& request) {
        // The link opens in this page instead of a new window. The visit waits for the event loop
        // so that no load starts inside the engine's own signal, and the address is copied because
        // the handler has returned by then.
        if (isAllowed(request.requestedUrl()))
            QTimer::singleShot(0, this, [this, address = request.requestedUrl()] { visit(address); });
    });
}

void BrowserPage::visit(const QUrl& address)
{
    load(address);
    // Starting a running timer restarts it, so a second visit gets the full 60 seconds.
    m_patience.start(longestWait);
}

QImage BrowserPage::snapshot() const
{
    // A page has no picture of its own; it takes a view that shows it, and without one the image
    // is null.
    QWebEngineView* view = QWebEngineView::forPage(this);
    return view ? view->grab().toImage() : QImage();
}

bool BrowserPage::acceptNavigationRequest(const QUrl& address, NavigationType, bool)
{
    return isAllowed(address);
}

void BrowserPage::mirror(WebAction step, QProperty<bool>& possible)
{
    const QAction* command = action(step);
    // The timer is the context here too, so the store isn't written to once the page's members are
    // gone.
    connect(command, &QAction::changed, &m_patience, [command, &possible] { possible = command->isEnabled(); });
}

void BrowserPage::heard(const QJsonObject& message)
{
    // Any other message is for the store to handle.
    if (!message.contains("committed"))
        return m_store.heard(message);
    // The timer covers just the wait for the page to arrive; from here on, a slow load may take as
    // long as it needs.
    m_patience.stop();
    m_committed = true;
    m_store.didCommit();
}

void BrowserPage::loadChanged(const QWebEngineLoadingInfo& load)
{
    m_store.loading = load.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    if (m_store.loading) {
        // Cleared for each load, or a failure would be judged by the arrival of the page before
        // it.
        m_committed = false;
        return;
    }
    m_patience.stop();
    const std::optional<QString> failure = failureOf(load);
    // A stopped load has no failure and counts as finished. A failure after the commit isn't
    // passed on, since the new page has already taken the old one's place.
    if (!failure)
        m_store.didFinish();
    else if (!m_committed)
        m_store.didFail(*failure);
}

void BrowserPage::giveUp()
{
    // Stopping ends the load with the aborted code, for which failureOf has no message, so the
    // timeout is reported here.
    triggerAction(Stop);
    m_store.failure = timedOut;
}

} // namespace lumvane
