/*
 * Collects styled pieces in order, and can drop the styling again.
 */
#include "core/conversation/StyledText.h"

namespace lumvane {

StyledText StyledText::unstyled(const QString& text)
{
    StyledText result;
    result.append(text, {});
    return result;
}

void StyledText::append(const QString& text, const Style& style)
{
    // An empty span would come between two alike neighbours and keep them from merging.
    if (text.isEmpty())
        return;
    if (!spans.isEmpty() && spans.last().style == style)
        spans.last().text += text;
    else
        spans.append({text, style});
}

QString StyledText::plain() const
{
    QString text;
    for (const Span& span : spans)
        text += span.text;
    return text;
}

} // namespace lumvane
