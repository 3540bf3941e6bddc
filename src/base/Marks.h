#pragma once

#include "base/Strings.h"

// What someone decides on is shown literally: each character that would hide, move or reorder what they read (a
// control character but tab and line feed, a bidirectional control, an invisible format character) becomes a mark that
// names it, such as "‹RLO›" or "‹CR›".
namespace lumvane::Marks {

bool isHidden(char32_t character);
// "RLO", "CR", "ZWSP"; "U+00AD" for one without a short name.
QString name(char32_t character);

// The text with its hidden characters marked, and the runs of the text that it holds between the marks. A line longer
// than `widest` units is broken by a line feed after each `widest`, which a layout can afford.
struct Marked {
    QString text;
    QList<Strings::Head::Piece> pieces;
    qsizetype count = 0; // of marks
    bool broken = false; // a line was broken
};
Marked marked(const QString& text, qsizetype widest = std::numeric_limits<qsizetype>::max());
// The same for a field of one line (a path, a name, a tool): a line feed is marked too, as "‹LF›".
Marked oneLine(const QString& text);

QString shown(const QString& text);
QString shownOnOneLine(const QString& text);
qsizetype count(QStringView text, bool oneLine = false);
// What a warning says of them: "This request holds 2 hidden characters, shown as marks." Empty for none.
QString told(qsizetype count);

} // namespace lumvane::Marks
