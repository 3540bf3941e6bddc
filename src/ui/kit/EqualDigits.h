#pragma once

#include <QFont>
#include <QTextLayout>

// Digits of equal width in any face, so that numbers keep their place when they change. The faces here draw
// their digits at their own widths, and Qt can't ask a font for its tabular ones: each digit is given the widest
// digit's advance instead, its glyph in the middle of that cell.
namespace lumvane::EqualDigits {

// The letter spacing that widens each digit of `text` to the cell, for a layout in `font`.
QList<QTextLayout::FormatRange> formats(const QString& text, const QFont& font);

// How wide `text` is laid out so.
double advance(const QString& text, const QFont& font);

} // namespace lumvane::EqualDigits
