#include "ui/visuals/AgentPage.h"

#include "base/Lists.h"
#include "platform/Processes.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Nearness.h"
#include "ui/visuals/PageServer.h"
#include "ui/visuals/PageView.h"
#include "ui/web/WebEngine.h"

#include <QCryptographicHash>

namespace lumvane {
namespace {

constexpr int widest = 720;
constexpr int usualHeight = 320;
constexpr double shortest = 24;
constexpr double tallest = 2400;
constexpr double tallestFile = 480;

constexpr Nearness::Reach reach{.near = 400, .far = 1600};

// A page is busy in a second when its scripts' thread asked for this much of it, run or waited to run, and was never
// seen going to sleep: a script that never rests. What it asks rather than what it gets, which is less on a busy
// computer; and never sleeping, as on a computer many times oversubscribed a gentle page that needs a little of a core
// is kept waiting for most of each second too, but goes to sleep each time it has drawn or its timer has run. One sleep
// a second is let pass, for the odd lock that a thread running without end still waits for.
constexpr Duration sampling = 1s;
constexpr double busyShare = 0.75;
constexpr qint64 mostSleepsOfABusyThread = 1;
constexpr int busySamples = 5;

// What a page is remembered by once it is gone: its source may be megabytes, which would stay for good.
QByteArray digestOf(const AgentPage::Source& source)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QByteArray::number(int(source.kind)) + '\n');
    digest.addData(QByteArrayView(reinterpret_cast<const char*>(source.text.constData()),
                                  source.text.size() * qsizetype(sizeof(QChar))));
    return digest.result();
}

// So that a page that is shown again starts at its height, and the conversation doesn't jump.
QHash<QByteArray, int> heights;
// Those stopped for keeping a processor busy or taking ever more memory, by the sentence that says so, which are not
// started again.
QHash<QByteArray, QString> stopped;
QList<AgentPage*> pages;

} // namespace

PageEffort PageWatch::readEffort(qint64 process)
{
    const auto pid = Processes::Pid(process);
    return {.wanted = Processes::wantedTime(pid),
            .slept = Processes::timesSlept(pid),
            .bytes = Processes::residentBytes(pid)};
}

AgentPage::AgentPage(Source source, const ConversationEnvironment& environment, Action onFailure, PageWatch watch)
    : m_source(std::move(source))
    , m_digest(digestOf(m_source))
    , m_draft(environment.draftMessage)
    , m_onFailure(std::move(onFailure))
    , m_nearness(new Nearness(this, reach, [this] { reviewed(); }))
    , m_watching(std::move(watch))
    , m_watch(*m_watching.beats)
{
    fillWidth().maxWidth(widest).fixedHeight(heights.value(m_digest, usualHeight));
    onChange(this, Theme::isDark, [this](bool) {
        if (m_running)
            start();
    });
    pages.append(this);
    if (const auto reason = stopped.constFind(m_digest); reason != stopped.cend())
        showInstead(*reason);
}

AgentPage::~AgentPage()
{
    pages.removeOne(this);
    if (std::exchange(m_running, false))
        QMetaObject::invokeMethod(QCoreApplication::instance(), &AgentPage::balance, Qt::QueuedConnection);
}

// Of the pages that want to run, those in sight run, and the nearest to sight up to the few; the others wait.
void AgentPage::balance()
{
    for (AgentPage* page :
         Lists::filtered(pages, [](const AgentPage* page) { return page->m_running && !page->m_wanted; }))
        page->stop();
    const QList<AgentPage*> wanted = Lists::filtered(pages, &AgentPage::m_wanted);
    const QList<int> distances =
        Lists::mapped(wanted, [](const AgentPage* page) { return page->m_nearness->distance(); });
    QList<qsizetype> order(wanted.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](qsizetype index) { return distances[index]; });
    const auto runs = [&](qsizetype rank) { return rank < mostRunning || distances[order[rank]] == 0; };
    for (qsizetype rank = 0; rank < order.size(); ++rank) {
        if (AgentPage* page = wanted[order[rank]]; page->m_running && !runs(rank))
            page->stop();
    }
    for (qsizetype rank = 0; rank < order.size(); ++rank) {
        if (AgentPage* page = wanted[order[rank]]; !page->m_running && runs(rank))
            page->start();
    }
}

void AgentPage::reviewed()
{
    m_wanted = m_nearness->isNear() && !stopped.contains(m_digest);
    balance();
    if (m_page)
        m_page->setFrozen(!m_nearness->inSight());
}

void AgentPage::start()
{
    m_running = true;
    m_scope.restart();
    if (const auto reason = WebEngine::unavailable()) {
        showInstead(*reason);
        if (m_onFailure) // the owner may put something of its own in the page's place, which ends this object
            QMetaObject::invokeMethod(this, m_onFailure, Qt::QueuedConnection);
        return;
    }
    const auto build = std::bind_front(PageHTML::make, m_source, Theme::isDark(), PageServer::shared().origins);
    m_scope.run(background(build), [this](const QString& document) { present(document); });
}

void AgentPage::present(const QString& document)
{
    const PageView::Heard heard{
        .height = [this](double height) { setReportedHeight(height); },
        .prompt = [draft = m_draft](const QString& text) { draft ? draft->set(text) : void(); },
        .failed = [report = m_onFailure] { report ? report() : void(); },
    };
    const auto scrolls = m_source.kind == Source::Kind::file ? PageView::Scrolls::yes : PageView::Scrolls::no;
    m_page = new PageView(document, scrolls, heard);
    delete std::exchange(m_view, m_page);
    setContent(this, m_view);
    m_effort = {};
    m_busySamples = 0;
    m_watch.start(sampling, [this] { watchOver(); });
}

// The sentence is as tall as its lines.
void AgentPage::showInstead(const QString& reason)
{
    auto* text = new Text(reason, TextStyle::detail);
    text->muted();
    m_page = nullptr;
    delete std::exchange(m_view, text);
    setContent(this, m_view);
    minHeight(0).maxHeight(QWIDGETSIZE_MAX);
}

void AgentPage::stop()
{
    m_running = false;
    m_scope.restart();
    m_watch.stop();
    m_page = nullptr;
    delete std::exchange(m_view, nullptr);
}

// Out of sight a page is frozen; in sight or not, one whose scripts stay busy is stopped, as one that never yields
// can't be frozen, and so is one whose memory grows past all need, which a frozen page's may have done before. A page
// that is both is told it took memory, which says more.
void AgentPage::watchOver()
{
    if (!m_page)
        return;
    m_page->setFrozen(!m_nearness->inSight());
    const auto process = m_page->process();
    const PageEffort effort = process ? m_watching.effort(*process) : PageEffort{};
    const QDateTime now = m_watching.clock();
    if (const qint64 elapsed = m_sampled.isValid() ? m_sampled.msecsTo(now) : 0;
        elapsed > 0 && effort.wanted && m_effort.wanted) {
        const double share =
            std::chrono::duration<double, std::milli>(*effort.wanted - *m_effort.wanted).count() / double(elapsed);
        const bool slept = effort.slept && m_effort.slept && *effort.slept - *m_effort.slept > mostSleepsOfABusyThread;
        m_busySamples = share >= busyShare && !slept ? m_busySamples + 1 : 0;
    }
    m_effort = effort;
    m_sampled = now;
    if (effort.bytes.value_or(0) > m_watching.mostBytes)
        giveUp(hungryText);
    else if (m_busySamples >= busySamples)
        giveUp(stoppedText);
}

void AgentPage::giveUp(const QString& reason)
{
    stopped.insert(m_digest, reason);
    m_wanted = false;
    stop();
    showInstead(reason);
    balance();
}

void AgentPage::setReportedHeight(double height)
{
    const double cap = m_source.kind == Source::Kind::file ? tallestFile : tallest;
    fixedHeight(heights[m_digest] = qRound(std::clamp(height, shortest, cap)));
}

} // namespace lumvane
