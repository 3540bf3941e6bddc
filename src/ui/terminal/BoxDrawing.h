#pragma once

class QColor;
class QPainter;
class QRect;

// Lines, blocks and braille dots, drawn to fill their cell exactly. A font's own would leave gaps between cells.
namespace lumvane::BoxDrawing {

bool covers(char32_t character);

// `cell` and `stroke`, the width of a light line, are in whole pixels of the painter.
void paint(QPainter& painter, char32_t character, const QRect& cell, int stroke, const QColor& color);

} // namespace lumvane::BoxDrawing
