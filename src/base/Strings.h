#pragma once

#include <QStringList>

#include <optional>

// Text as people see it: lengths and cuts count user-perceived characters.
// To put values into text use `+`, or one .arg(a, b, c); a chain of .arg() substitutes inside the values.
namespace lumvane::Strings {

QStringList characters(const QString& text);
qsizetype count(const QString& text);
QString prefix(const QString& text, qsizetype count);
QString suffix(const QString& text, qsizetype count);

// The first `count` characters and "…" when there are more, else the text.
QString truncated(const QString& text, qsizetype count);
// The same with each character cut to as many code units as the longest that people write (a flag of tags, a family
// of joined emoji), so that a text from outside stays bounded however many marks it piles on one letter.
QString truncatedEach(const QString& text, qsizetype count);

// What of a text from outside is cheap to lay out: of its first `window` code units, at most `mostLines` lines, each
// cut after `widest` units and then marked "…". Cuts count code units here, so that the cost stays bounded.
struct Head {
    // A run of the whole text, `length` units from `from`, that the head holds at `at`.
    struct Piece {
        qsizetype from = 0;
        qsizetype length = 0;
        qsizetype at = 0;
    };

    QString text;
    QList<Piece> pieces;
    qsizetype left = 0; // units of the whole text that the head leaves out
};
Head head(const QString& text, qsizetype window, qsizetype mostLines, qsizetype widest);

QString capitalizedFirst(const QString& text);

// Whether two texts are the same however their characters are composed: "é" as one code point or as "e" and an accent.
bool equivalent(const QString& left, const QString& right);
bool equivalent(const std::optional<QString>& left, const std::optional<QString>& right);

std::optional<QString> nonEmpty(const std::optional<QString>& text);

// Drops control characters but for tab, line feed and carriage return, so that a terminal takes the rest as text.
QString withoutControls(const QString& text);

// A name from outside, fit to stand in our own words that an agent reads: one line (a control character or a line
// break is a blank, and runs of blanks are one), without format characters, at most `most` characters, and in double
// quotation marks that no quotation mark in the name can close. Empty when nothing of the name is left.
QString typedName(const QString& name, qsizetype most = 60);

// A name from outside, fit to be typed into a terminal, where no quoting stops a tool's shell or its commands: only
// its letters, digits, blanks and ".-_", runs of blanks as one, at most `most` characters. Empty when none is left.
QString typableName(const QString& name, qsizetype most = 60);

// The order of a file manager in any locale: case and accents count last, and "2" comes before "10".
int compareNaturally(const QString& left, const QString& right);
bool naturallyBefore(const QString& left, const QString& right);

// The user's locale's order with case ignored, digits and all compared as characters: "Alpha" ties with "alpha".
int compareLocalized(const QString& left, const QString& right);

// Plain string order: case-sensitive, by Unicode code point. QString's own < goes by UTF-16 unit, which puts a
// character beyond U+FFFF before one from U+E000 to U+FFFF.
bool plainlyBefore(QStringView left, QStringView right);

// Runs of digits compare as numbers and all else as it stands: "1.2.9" < "1.2.10" < "1.2.10-1".
int compareNumerically(QStringView left, QStringView right);

// A decimal number written whole and alone: "12.5", "-3", ".5", "1e3". Nothing for blanks around it, a sign alone,
// other text, or a value beyond a double. QString::toDouble skips blanks around the number.
std::optional<double> decimal(QStringView text);

} // namespace lumvane::Strings
