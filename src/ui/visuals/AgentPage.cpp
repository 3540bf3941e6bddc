#include "ui/visuals/AgentPage.h"

#include "ui/kit/Kit.h"
#include "ui/kit/ScrollArea.h"
#include "ui/visuals/PageServer.h"
#include "ui/visuals/PageView.h"
#include "ui/web/WebEngine.h"

namespace lumvane {
namespace {

constexpr int widest = 720;
constexpr int usualHeight = 320;
constexpr double shortest = 24;
constexpr double tallest = 2400;
constexpr double tallestFile = 480;

constexpr int startsWithin = 400;
constexpr int stopsBeyond = 1600;
// Long enough for a new row to be laid out, and for a fast scroll to pass by.
constexpr Duration settling = 80ms;

// So that a page that is shown again starts at its height, and the conversation doesn't jump.
QHash<AgentPage::Source, int> heights;

} // namespace

AgentPage::AgentPage(Source source, const ConversationEnvironment& environment, Action onFailure)
    : m_source(std::move(source))
    , m_draft(environment.draftMessage)
    , m_onFailure(std::move(onFailure))
{
    fillWidth().maxWidth(widest).fixedHeight(heights.value(m_source, usualHeight));
    m_review.setSingleShot(true);
    m_review.callOnTimeout(this, &AgentPage::review);
    onChange(this, Theme::isDark, [this](bool) {
        if (m_running)
            start();
    });
}

bool AgentPage::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !std::exchange(m_followsScrolling, true))
        followScrolling();
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide
        || (event->type() == QEvent::Paint && !m_running))
        reviewSoon();
    return View::event(event);
}

void AgentPage::followScrolling()
{
    for (auto* area = Widgets::ancestor<ScrollArea>(this); area; area = Widgets::ancestor<ScrollArea>(area))
        area->onViewChanged(this, [this] { reviewSoon(); });
}

void AgentPage::reviewSoon()
{
    if (!m_review.isActive())
        m_review.start(settling);
}

void AgentPage::review()
{
    const int distance = isVisible() ? distanceFromSight() : std::numeric_limits<int>::max();
    if (distance > stopsBeyond)
        stop();
    else if (distance <= startsWithin && !m_running)
        start();
}

int AgentPage::distanceFromSight() const
{
    const int top = mapTo(window(), QPoint()).y();
    return std::max({top - window()->height(), -(top + height()), 0});
}

void AgentPage::start()
{
    m_running = true;
    m_scope.restart();
    if (const auto reason = WebEngine::unavailable())
        return showInstead(*reason);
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
    delete std::exchange(m_view, new PageView(document, scrolls, heard));
    setContent(this, m_view);
}

// The sentence is as tall as its lines. An owner may put something of its own in the page's place, which ends this
// object, so it is told only once this has returned.
void AgentPage::showInstead(const QString& reason)
{
    auto* text = new Text(reason, TextStyle::detail);
    text->muted();
    delete std::exchange(m_view, text);
    setContent(this, m_view);
    minHeight(0).maxHeight(QWIDGETSIZE_MAX);
    if (m_onFailure)
        QMetaObject::invokeMethod(this, m_onFailure, Qt::QueuedConnection);
}

void AgentPage::stop()
{
    m_running = false;
    m_scope.restart();
    delete std::exchange(m_view, nullptr);
}

void AgentPage::setReportedHeight(double height)
{
    const double cap = m_source.kind == Source::Kind::file ? tallestFile : tallest;
    fixedHeight(heights[m_source] = qRound(std::clamp(height, shortest, cap)));
}

} // namespace lumvane
