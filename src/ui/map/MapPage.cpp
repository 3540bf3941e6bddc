#include "ui/map/MapPage.h"

#include "app/map/MapStore.h"
#include "base/Url.h"
#include "core/cloud/Config.h"
#include "platform/Links.h"
#include "ui/kit/Stack.h"
#include "ui/web/WebView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWheelEvent>

namespace lumvane {
namespace {

constexpr Duration clickCountsFor = 1s;
constexpr int httpOK = 200;
constexpr int aborted = -3; // the engine's error for a load that we stopped, refused or replaced

QUrl mapURL()
{
    return Url::appending(cloud::Config::siteURL(), "embed/map");
}

QWebEngineProfile* mapProfile()
{
    static auto* const profile = [] {
        auto* made = new QWebEngineProfile("map", QCoreApplication::instance());
        // A site on this computer is being worked on: nothing that an earlier run cached may stand in for it.
        if (const QString host = mapURL().host(); host == "localhost" || host == "127.0.0.1")
            made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        return made;
    }();
    return profile;
}

bool isMap(const QString& path)
{
    const QString map = mapURL().path(QUrl::FullyEncoded);
    return path == map || path == map + u'/';
}

// The engine would zoom the whole page, and keep that for the site.
bool magnifies(const QEvent* event)
{
    return event->type() == QEvent::Wheel && static_cast<const QWheelEvent*>(event)->modifiers() & Qt::ControlModifier;
}

QString literal(const std::optional<QString>& text)
{
    return QString::fromUtf8(Json::compact(Json::encode(text)));
}

// Where a screen shows the page's view, for as long as the screen lasts.
class Place : public View {
public:
    explicit Place(QWidget* view)
        : m_view(view)
    {
        Layers(view).attachTo(this);
        view->show();
    }

    ~Place() override
    {
        if (m_view && isAncestorOf(m_view)) {
            m_view->hide();
            m_view->setParent(nullptr);
        }
    }

private:
    QPointer<QWidget> m_view;
};

} // namespace

MapPage::MapPage(Waits waits)
    : WebPage(mapProfile())
{
    setBackgroundColor(Qt::transparent);
    listen(Senders::application, std::bind_front(&MapPage::heard, this));
    inject("map-relay", World::application);
    inject("map-handler", World::site);

    m_giveUp.setSingleShot(true);
    m_giveUp.setInterval(waits.giveUp);
    m_giveUp.callOnTimeout(this, &MapPage::fail);
    m_retry.setSingleShot(true);
    m_retry.setInterval(waits.retry);
    m_retry.callOnTimeout(this, &MapPage::reload);

    // A timer is the context because it ends first: the engine still signals while the page is taken apart.
    connect(this, &QWebEnginePage::loadingChanged, &m_retry, std::bind_front(&MapPage::loadChanged, this));
    connect(this, &QWebEnginePage::newWindowRequested, &m_retry, [this](const QWebEngineNewWindowRequest& request) {
        divert(request.requestedUrl(), request.isUserInitiated());
    });
    // The page has moved without a navigation, by its history. The engine takes no new load from within its signals.
    connect(
        this, &QWebEnginePage::urlChanged, &m_retry,
        [this](const QUrl& address) {
            if (address == url() && divert(address, false))
                reload();
        },
        Qt::QueuedConnection);
    connect(this, &QWebEnginePage::renderProcessTerminated, &m_retry, [this] { reload(); }, Qt::QueuedConnection);
}

// The view ends with the page, after the timers that its last hide would reach.
MapPage::~MapPage()
{
    if (m_view)
        m_view->removeEventFilter(this);
}

MapPage& MapPage::of(MapStore& store)
{
    if (!store.page)
        store.page = std::make_unique<MapPage>(Waits());
    return static_cast<MapPage&>(*store.page);
}

std::optional<QString> MapPage::target(const QUrl& address)
{
    const QString path = address.path(QUrl::FullyEncoded);
    if (address.host() != mapURL().host() || path.isEmpty() || isMap(path))
        return {};
    const QString next = Url::queryValue(address, "next").value_or("");
    if (path != "/login" || !next.startsWith(u'/'))
        return path;
    return isMap(next) ? std::nullopt : std::optional(next);
}

QWidget* MapPage::makePlace()
{
    return new Place(&view());
}

WebView& MapPage::view()
{
    if (m_view)
        return *m_view;
    m_view = std::make_unique<WebView>(this);
    m_view->onInput = [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)
            m_click.setRemainingTime(clickCountsFor);
        return magnifies(event);
    };
    m_view->installEventFilter(this);
    return *m_view;
}

bool MapPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        awaitReady(m_awaiting);
    return WebPage::eventFilter(watched, event);
}

// A page out of sight draws no frames, and may wait for one before it says that it is ready: only the time on screen
// counts.
void MapPage::awaitReady(bool awaiting)
{
    m_awaiting = awaiting;
    if (awaiting && m_view && m_view->isVisible())
        m_giveUp.start();
    else
        m_giveUp.stop();
}

void MapPage::load()
{
    if (std::exchange(m_site, cloud::Config::siteURL()) == cloud::Config::siteURL())
        return;
    m_failed = false;
    reload();
}

void MapPage::setScene(const QString& json)
{
    m_scene = json;
    send();
}

void MapPage::reload()
{
    m_ready = false;
    m_retry.stop();
    m_clearing = false;
    ++m_loads;
    awaitReady(true);
    WebPage::load(mapURL());
}

void MapPage::fail()
{
    awaitReady(false);
    m_refused = true;
    m_ready = false;
    m_failed = true;
    // Stops the load, and takes away what came instead of the map, such as the site's error page: the view would show
    // it again for a moment when a later page says that it is ready before it has drawn anything. The next try waits
    // until the empty page is in, since its load would end the empty page's before it had replaced anything.
    QTimer::singleShot(0, &m_retry, [this, loads = m_loads] {
        if (loads != m_loads) // a new load has begun since
            return;
        m_clearing = true;
        setHtml(QString());
    });
}

void MapPage::send()
{
    if (m_ready && !m_scene.isEmpty() && std::exchange(m_sent, m_scene) != m_scene)
        tell("window.lumvaneMap && window.lumvaneMap.set(" + m_scene + u')');
}

// The script checks too: another document may have taken the place by the time that it runs.
void MapPage::tell(const QString& script)
{
    if (Url::sameOrigin(QUrl(m_origin), m_site))
        run("if (location.origin === " + literal(m_origin) + ") " + script + "; null", World::site);
}

bool MapPage::acceptNavigationRequest(const QUrl& address, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    // The engine calls a script's navigation a click too.
    if (divert(address, type == NavigationTypeLinkClicked && !m_click.hasExpired()))
        return false;
    // The empty page that takes the place of a failed one speaks for nobody.
    m_refused = !Url::isWeb(address);
    return true;
}

// Takes a place of the site to the application and a clicked link to the browser. False for anything else.
bool MapPage::divert(const QUrl& address, bool clicked)
{
    const std::optional<QString> path = target(address);
    const bool foreign = Url::isWeb(QUrl(m_origin)) && !Url::sameOrigin(QUrl(m_origin), m_site);
    if (foreign)
        return path || clicked;
    if (path && open)
        open(*path);
    else if (!path && clicked && (Url::isWeb(address) || address.scheme() == "mailto"))
        Links::open(address);
    return path || clicked;
}

void MapPage::loadChanged(const QWebEngineLoadingInfo& load)
{
    if (m_clearing && !Url::isWeb(load.url())) {
        if (load.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            m_clearing = false;
            m_retry.start();
        }
        return;
    }
    // A load that ends with its process, and so with no error of its own, is taken up again as the process is.
    const bool broke = load.status() == QWebEngineLoadingInfo::LoadFailedStatus && load.errorCode() != aborted
        && load.errorDomain() != QWebEngineLoadingInfo::NoErrorDomain;
    const bool otherStatus = load.status() == QWebEngineLoadingInfo::LoadSucceededStatus && load.errorCode() > httpOK;
    if (broke || otherStatus)
        fail();
}

void MapPage::heard(const QJsonObject& envelope)
{
    m_origin = envelope["origin"].toString();
    if (envelope.contains("committed") && m_ready) {
        m_ready = false;
        awaitReady(true);
    } else if (!m_refused && Url::sameOrigin(QUrl(m_origin), m_site)) {
        receive(envelope["body"].toObject());
    }
}

void MapPage::receive(const QJsonObject& message)
{
    const QString type = message["type"].toString();
    const auto href = Json::string(message["href"]);
    const auto number = Json::integer(message["n"]);
    const auto id = Json::string(message["id"]);
    if (type == "ready") {
        awaitReady(false);
        m_retry.stop();
        m_failed = false;
        m_ready = true;
        m_sent.clear();
        send();
    } else if (type == "open" && href && open) {
        open(*href);
    } else if (type == "answer" && number && id) {
        const auto reply = [=, this](const std::optional<QString>& result) {
            tell("window.lumvaneMap.answered(" + QString::number(*number) + ", " + literal(result) + u')');
        };
        answer ? m_scope.run(answer(*id, Json::string(message["option"])), reply) : reply({});
    }
}

} // namespace lumvane
