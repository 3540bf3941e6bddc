#pragma once

#include <QFont>
#include <QPainter>

// The gutter beside a text that someone decides on: the number of each line, and a mark on each row that a line wraps
// or was broken onto, so that no wrap passes for a line.
namespace lumvane::Gutter {

// Room for the numbers of so many lines, and for the mark.
int width(const QFont& font, qsizetype lines);
// At the right edge of the gutter, on the baseline of a row: the number of the line it begins, or the mark for 0.
void paint(QPainter& painter, const QFont& font, QPointF rightOnBaseline, qsizetype line);

} // namespace lumvane::Gutter
