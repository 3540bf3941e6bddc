#pragma once

#include <QFont>
#include <QPainter>

// The gutter beside a text that someone decides on: the number of each line, and a mark on each row that a line wraps
// or was broken onto, so that no wrap passes for a line.
namespace lumvane::Gutter {

// Room for the numbers of so many lines, and for the mark.
int width(const QFont& font, qsizetype lines);
// The number of the line that a row begins, or for 0 the mark of a row that a line wraps or was broken onto: "↪".
QString label(qsizetype line);
// At the right edge of the gutter, on the baseline of a row.
void paint(QPainter& painter, const QFont& font, QPointF rightOnBaseline, const QString& label);

} // namespace lumvane::Gutter
