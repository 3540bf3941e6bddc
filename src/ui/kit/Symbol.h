#pragma once

class QColor;
class QPainter;
class QRectF;

namespace lumvane {

// The line glyphs of controls. A new one is a name here and a row in the table of Symbol.cpp.
enum class Symbol {
    check,
    chevronDown,
    chevronRight,
    close,
    document,
    folder,
    minus,
    plus,
    search,
};

// Paints the symbol as large as fits, centred in `rect`. They are drawn for 16 points.
void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color);

} // namespace lumvane
