#include "ui/visuals/VisualView.h"

#include "core/transcripts/AgentVisual.h"
#include "platform/Links.h"
#include "ui/kit/Kit.h"
#include "ui/visuals/AgentPage.h"
#include "ui/visuals/CardRow.h"
#include "ui/visuals/ChartCard.h"
#include "ui/visuals/FileCard.h"

namespace lumvane {
namespace {

Child viewOf(const AgentVisual::Widget& widget, const ConversationEnvironment& environment)
{
    return make<AgentPage>(AgentPage::Source{AgentPage::Source::Kind::widget, widget.code}, environment)
        .named(widget.title);
}

Child viewOf(const AgentChart& chart, const ConversationEnvironment&)
{
    return make<ChartCard>(chart);
}

Child viewOf(const AgentVisual::Files& files, const ConversationEnvironment& environment)
{
    Column column{};
    for (const QString& path : files.paths)
        column.add(make<FileCard>(path, "", environment));
    return column.add(make<Text>(files.caption.value_or(""), TextStyle::detail).selectable());
}

Child viewOf(const AgentVisual::Page& page, const ConversationEnvironment&)
{
    const QString title = page.title.isEmpty() ? "Published page" : page.title;
    return make<Clickable>(make<CardRow>(title, page.url.host(QUrl::FullyEncoded)),
                           [url = page.url] { Links::open(url); })
        .flat();
}

} // namespace

VisualView::VisualView(const AgentVisual& visual, const ConversationEnvironment& environment)
{
    Column{std::visit([&](const auto& content) { return viewOf(content, environment); }, visual.content)}.attachTo(
        this);
}

} // namespace lumvane
