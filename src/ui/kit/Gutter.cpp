/*
 * Measures and draws right-aligned row labels. width() and paint() take their fonts from the same
 * two helpers, so the room measured fits what is drawn, and paint() tells the mark from a number
 * by comparing the label's text.
 */
#include "ui/kit/Gutter.h"

#include "ui/kit/Theme.h"

#include <QtMath>

namespace lumvane::Gutter {
namespace {

const QString continuation = QStringLiteral(u"↪");
constexpr int gap = 6;

// The monospaced faces draw the arrow at half the size of a letter.
QFont markFont(const QFont& font)
{
    // A font set in points reports a pixel size of -1, so its point size is used then.
    return Theme::font(font.pixelSize() > 0 ? font.pixelSize() + 1 : font.pointSizeF() + 1);
}

QFont numberFont(QFont font)
{
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

int width(const QFont& font, qsizetype lines)
{
    const QString widestNumber(std::max<qsizetype>(2, QString::number(lines).size()), u'0');
    return qCeil(std::max(QFontMetricsF(markFont(font)).horizontalAdvance(continuation),
                          QFontMetricsF(numberFont(font)).horizontalAdvance(widestNumber)))
        + gap;
}

QString label(qsizetype line)
{
    return line > 0 ? QString::number(line) : continuation;
}

void paint(QPainter& painter, const QFont& font, QPointF rightOnBaseline, const QString& label)
{
    const QFont shown = label == continuation ? markFont(font) : numberFont(font);
    painter.save();
    painter.setFont(shown);
    painter.setPen(Theme::muted.resolved());
    // drawText() starts at the left: with the edge at 40 and a label 12 wide, it starts at 22 and
    // ends 6 short of the edge.
    painter.drawText(rightOnBaseline - QPointF(gap + QFontMetricsF(shown).horizontalAdvance(label), 0), label);
    painter.restore();
}

} // namespace lumvane::Gutter
