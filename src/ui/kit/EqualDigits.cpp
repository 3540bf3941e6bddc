#include "ui/kit/EqualDigits.h"

#include <QFontMetricsF>

#include <algorithm>

namespace lumvane::EqualDigits {
namespace {

constexpr double unbounded = 1e6; // wider than any line

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

double cell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// What each character gets after it: the second half of its own cell's room and the first half of the next one's.
// Nothing comes before the first character, so the first half of a leading digit's room goes to the end instead.
QList<double> spacings(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double width = cell(metrics);
    const auto room = [&](qsizetype index) {
        return index < text.size() && isDigit(text[index]) ? width - metrics.horizontalAdvance(text[index]) : 0.0;
    };
    QList<double> after(text.size());
    for (qsizetype index = 0; index < text.size(); ++index)
        after[index] = room(index) / 2 + room(index + 1) / 2;
    if (!text.isEmpty())
        after.last() += room(0) / 2;
    return after;
}

} // namespace

QList<QTextLayout::FormatRange> formats(const QString& text, const QFont& font)
{
    QList<QTextLayout::FormatRange> ranges;
    const QList<double> after = spacings(text, font);
    for (qsizetype index = 0; index < after.size(); ++index) {
        if (after[index] == 0)
            continue;
        QTextCharFormat format;
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(after[index] + font.letterSpacing());
        ranges.append({int(index), 1, format});
    }
    return ranges;
}

double advance(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.setFormats(formats(text, font));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(unbounded);
    layout.endLayout();
    return layout.maximumWidth();
}

} // namespace lumvane::EqualDigits
