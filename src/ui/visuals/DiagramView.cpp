#include "ui/visuals/DiagramView.h"

#include "ui/kit/Switcher.h"
#include "ui/visuals/AgentPage.h"
#include "ui/visuals/CodeBlock.h"

namespace lumvane {
namespace {

Child attemptToDraw(const QString& source, const ConversationEnvironment& environment)
{
    const Live<bool> failed;
    return make<Switcher>(failed, [=](bool hasFailed) -> Child {
        if (hasFailed)
            return make<CodeBlock>("text", source);
        return make<AgentPage>(AgentPage::Source{AgentPage::Source::Kind::mermaid, source}, environment,
                               [failed] { failed.set(true); });
    });
}

} // namespace

// Half of a diagram that is still being written may fail where the whole does not: each source has its own attempt.
DiagramView::DiagramView(const Value<QString>& source, const ConversationEnvironment& environment)
{
    setContent(this, make<Switcher>(source, [=](const QString& now) { return attemptToDraw(now, environment); }));
}

} // namespace lumvane
