/*
 * Builds the view for whatever an agent showed. The constructor visits the variant, and overload
 * resolution picks the `viewOf` for the content it holds, so each kind of content needs an
 * overload. They all take the environment, used or not, so that one call fits them all.
 */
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
    // The caption comes below the cards, and a missing one becomes an empty text.
    return column.add(make<Text>(files.caption.value_or(""), TextStyle::detail).selectable());
}

// As the address writes it, percent-encoded: a name beyond ASCII in escapes rather than in its DNS form.
QString hostOf(const QUrl& url)
{
    const QString encoded = url.host(QUrl::FullyEncoded);
    // Undoes the DNS form, so that the name can be escaped from its real letters: "xn--bcher-kva"
    // becomes "bücher" here and "b%C3%BCcher" below.
    const QString name = QUrl::fromAce(encoded.toLatin1(), QUrl::IgnoreIDNWhitelist); // empty for an IP address
    return name.isEmpty() ? encoded : QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;="));
}

Child viewOf(const AgentVisual::Page& page, const ConversationEnvironment&)
{
    const QString title = page.title.isEmpty() ? "Published page" : page.title;
    // The click comes long after this call, so the lambda holds its own copy of the address
    // instead of a reference to `page`.
    return make<Clickable>(make<CardRow>(title, hostOf(page.url)), [url = page.url] { Links::open(url); })
        .flat()
        .maxWidth(CardRow::widest);
}

} // namespace

VisualView::VisualView(const AgentVisual& visual, const ConversationEnvironment& environment)
{
    Column{std::visit([&](const auto& content) { return viewOf(content, environment); }, visual.content)}.attachTo(
        this);
}

} // namespace lumvane
