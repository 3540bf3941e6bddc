/*
 * Splits text at line breaks and trims it; both trims share one loop and differ only in the test
 * for a character that they pass to it.
 */
#include "base/Lines.h"

#include "base/Regex.h"

namespace lumvane::Lines {
namespace {

bool isBlank(QChar unit)
{
    // A tab is a control character to Unicode, not a space separator, so it is tested by itself.
    return unit == u'\t' || unit.category() == QChar::Separator_Space;
}

bool isSpaceOrTab(QChar unit)
{
    return unit == u' ' || unit == u'\t';
}

QString trimmedOf(const QString& text, bool (*trimmed)(QChar))
{
    QStringView rest(text);
    while (!rest.isEmpty() && trimmed(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && trimmed(rest.back()))
        rest.chop(1);
    return rest.toString();
}

} // namespace

QStringList split(const QString& text, Qt::SplitBehavior behavior)
{
    // `\v` is here the regular expression's class of vertical white space, not C++'s escape for
    // VT, hence the raw string.
    static const Regex lineBreak(R"(\v)");
    return text.split(lineBreak, behavior);
}

QString trimmed(const QString& text)
{
    return trimmedOf(text, isBlank);
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    return trimmedOf(text, isSpaceOrTab);
}

QString lastFilled(const QString& text)
{
    QString last;
    for (const QStringView line : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        if (QString trimmed = trimmedOfSpacesAndTabs(line.toString()); !trimmed.isEmpty())
            last = std::move(trimmed);
    }
    return last;
}

} // namespace lumvane::Lines
