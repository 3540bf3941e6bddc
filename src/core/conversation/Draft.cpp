/*
 * Builds prompt text from passages, dictation, quotes and page annotations. Each function returns
 * a new string and shares no state with the others.
 */
#include "core/conversation/Draft.h"

#include "base/Lines.h"
#include "base/Strings.h"

namespace lumvane::Draft {
namespace {

constexpr qsizetype longestPage = 500;
constexpr qsizetype longestElement = 300;
constexpr qsizetype longestElementText = 120;

// Some control characters are white space and part words; dropping the others may bring blanks together.
QString line(const QString& text, qsizetype longest)
{
    return Strings::truncated(Strings::withoutControls(text.simplified()).simplified(), longest);
}

} // namespace

QString adding(const QString& text, const QString& draft)
{
    const QString addition = text.trimmed();
    if (addition.isEmpty())
        return draft;
    // The outer trim removes the leading gap when the draft is empty: "" and "x" give "x" and a
    // blank line, "a" and "x" keep one between them.
    return QString(draft.trimmed() + "\n\n" + addition).trimmed() + "\n\n";
}

QString dictated(const QString& text, const QString& draft)
{
    return draft + (draft.isEmpty() || draft.back().isSpace() ? "" : " ") + text;
}

QString quote(const QString& text)
{
    QStringList lines = Lines::split(text.trimmed(), Qt::KeepEmptyParts);
    for (QString& each : lines)
        each = each.trimmed().isEmpty() ? QString(">") : QString("> " + each);
    return lines.join(u'\n');
}

QString annotation(const QString& note, const QString& page, const QString& element, const QString& text,
                   const std::optional<QString>& screenshot)
{
    // Page and element are squeezed to one line each, so their text can't break out of its list
    // item.
    QString prompt = Strings::withoutControls(note).trimmed() + "\n- Page: " + line(page, longestPage)
        + "\n- Element: " + line(element, longestElement);
    // Text that is empty once squeezed adds no empty pair of quotes.
    if (const QString words = line(text, longestElementText); !words.isEmpty())
        prompt += " (\"" + words + "\")";
    if (screenshot)
        prompt += "\n- Screenshot: " + *screenshot;
    return prompt;
}

} // namespace lumvane::Draft
