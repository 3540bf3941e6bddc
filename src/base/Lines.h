#pragma once

#include <QStringList>

// Text as lines, by Unicode's line breaks: LF, VT, FF, CR, NEL, U+2028 and U+2029.
namespace lumvane::Lines {

// Every break separates by itself, so CR LF has an empty line between its halves.
QStringList split(const QString& text, Qt::SplitBehavior behavior = Qt::SkipEmptyParts);

// Without horizontal white space at both ends (tabs and Unicode's space separators, the no-break space among them);
// line breaks stay.
QString trimmed(const QString& text);
// Without spaces (U+0020) and tabs at both ends, and nothing else.
QString trimmedOfSpacesAndTabs(const QString& text);

// The last line, split at line feeds alone, that holds more than spaces and tabs, trimmed of them; empty when none
// does. A tool's last words: "Error: no room \n\n" gives "Error: no room".
QString lastFilled(const QString& text);

} // namespace lumvane::Lines
