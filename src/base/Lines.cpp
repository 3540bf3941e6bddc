#include "base/Lines.h"

#include "base/Regex.h"

namespace lumvane::Lines {
namespace {

bool isBlank(QChar unit)
{
    return unit == u'\t' || unit.category() == QChar::Separator_Space;
}

} // namespace

QStringList split(const QString& text, Qt::SplitBehavior behavior)
{
    static const Regex lineBreak(R"(\v)");
    return text.split(lineBreak, behavior);
}

QString trimmed(const QString& text)
{
    QStringView rest(text);
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
    return rest.toString();
}

} // namespace lumvane::Lines
