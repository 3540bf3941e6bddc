/*
 * Shows one document in a page that loads only the addresses published for it, and passes on what
 * the page reports. Heights and failures are passed on at any time, but prompts and links count
 * only within `clickCountsFor` of a release. That time starts when the view sees the mouse button
 * released, or when a message brings the release token. Links reach open() by three ways: a link
 * click, a request for a new window and a posted message.
 */
#include "ui/visuals/PageView.h"

#include "base/Json.h"
#include "base/Strings.h"
#include "base/Url.h"
#include "platform/Links.h"
#include "ui/visuals/PageServer.h"
#include "ui/web/WebPage.h"

#include <QRandomGenerator>
#include <QWebEngineNewWindowRequest>

namespace lumvane {
namespace {

constexpr std::chrono::seconds clickCountsFor{1};
constexpr qsizetype longestPrompt = 4000;
constexpr qsizetype tokenBytes = 16;

QString randomToken()
{
    // Sixteen bytes from the system's generator give 32 hexadecimal digits; the cast keeps the low
    // byte of each number.
    QByteArray bytes(tokenBytes, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::system()->generate());
    return QString::fromLatin1(bytes.toHex());
}

// Each published address may be navigated to once: the framing page, then the document inside it.
// Afterwards `m_expected` is empty and every navigation is refused, a reload included. A refused
// link click goes to `onLink`, which must be set by then.
class SealedPage : public WebPage {
public:
    SealedPage()
        : WebPage(PageServer::shared().profile())
    {
    }

    std::function<void(const QUrl&)> onLink;

    void show(const QString& document)
    {
        m_expected = PageServer::shared().publish(document, this);
        load(m_expected.first());
    }

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType type, bool) override
    {
        if (m_expected.removeOne(address))
            return true;
        if (type == NavigationTypeLinkClicked)
            onLink(address);
        return false;
    }

private:
    QList<QUrl> m_expected;
};

} // namespace

PageView::PageView(const QString& document, Scrolls scrolls, Heard heard)
    : WebView(new SealedPage)
    , m_heard(std::move(heard))
    , m_releaseToken(randomToken())
{
    onInput = [this, scrolls](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_click.setRemainingTime(clickCountsFor);
            // Each release seen by the view allows one link to open.
            m_openedLink = false;
        }
        if (event->type() != QEvent::Wheel || scrolls == Scrolls::yes)
            return false;
        // The event is left unaccepted but kept from the page, so that the surroundings can
        // scroll.
        event->ignore();
        return true;
    };

    auto* sealed = static_cast<SealedPage*>(page());
    sealed->setParent(this);
    sealed->setBackgroundColor(Qt::transparent);
    sealed->listen(WebPage::Senders::siteToo, std::bind_front(&PageView::receive, this));
    sealed->injectIntoFrames("releases", WebPage::World::application, m_releaseToken);
    sealed->onLink = std::bind_front(&PageView::open, this);
    connect(sealed, &QWebEnginePage::newWindowRequested, this,
            [this](const QWebEngineNewWindowRequest& request) { open(request.requestedUrl()); });
    connect(sealed, &QWebEnginePage::renderProcessTerminated, this, m_heard.failed);
    // Loading comes last, so that the listener, the script and the handlers are in place before
    // the document runs.
    sealed->show(document);
}

void PageView::setFrozen(bool frozen)
{
    using State = QWebEnginePage::LifecycleState;
    // The engine freezes only a page that it doesn't draw.
    if (frozen == (page()->lifecycleState() == State::Frozen))
        return;
    // The order is mirrored on the way back: hide and then freeze, activate and then show.
    if (frozen)
        page()->setVisible(false);
    page()->setLifecycleState(frozen ? State::Frozen : State::Active);
    if (!frozen)
        page()->setVisible(true);
}

std::optional<qint64> PageView::process() const
{
    const qint64 pid = page()->renderProcessPid();
    return pid > 0 ? std::optional(pid) : std::nullopt;
}

void PageView::receive(const QJsonObject& message)
{
    // It comes before whatever the page's handlers of the same release post.
    if (message["released"] == m_releaseToken)
        m_click.setRemainingTime(clickCountsFor);
    // One message may carry several of these keys, and each is handled by itself. Values of
    // another type are passed over.
    if (const std::optional<double> height = Json::number(message["height"]))
        m_heard.height(*height);
    if (message.contains("failed"))
        m_heard.failed();
    if (const std::optional<QString> prompt = Json::string(message["prompt"]); prompt && !m_click.hasExpired())
        m_heard.prompt(Strings::prefix(*prompt, longestPrompt));
    if (const std::optional<QString> link = Json::string(message["link"]))
        open(QUrl(*link));
}

// The exchange stands last, so a link refused for its time or scheme doesn't use up the click. A
// release token renews the time but not `m_openedLink`: the page's later word of the same click
// opens no second link.
void PageView::open(const QUrl& link)
{
    // By its scheme alone: a browser reads "https:example.com" as the site, although the address names no host.
    if (!m_click.hasExpired() && Url::hasWebScheme(link) && !std::exchange(m_openedLink, true))
        Links::open(link);
}

} // namespace lumvane
