#pragma once

#include "base/Strings.h"

// What someone decides on is shown literally: each character that would hide, move or reorder what they read (a
// control character but tab and line feed, a bidirectional control, an invisible format character or any other that
// draws as nothing, a combining mark that draws over one already there, half of a surrogate pair) becomes a mark that
// names it, such as "‹RLO›" or "‹CR›". In a text read for imitations and in a field of one line, a run of blanks
// that would push the rest out of sight is one mark that counts them, as "‹200 tabs›": anywhere but in a file's own
// indentation, a run of more than a few, and there one that would fill a row.
namespace lumvane::Marks {

bool isHidden(char32_t character);
// "RLO", "CR", "ZWSP"; "U+00AD" for one without a short name.
QString name(char32_t character);

// How a text is read, beyond its hidden characters.
struct Reading {
    // A field of one line (a path, a name, a tool): a line feed is marked too, as "‹LF›".
    bool oneLine = false;
    // A letter that can be taken for one of another script in its word is marked with its script, as
    // "g‹Cyrillic і›thub", and the host of an address with letters beyond ASCII is followed by the form in which it is
    // looked up, as "‹xn--gthub-n2e.com›".
    bool imitations = false;
    // Read word by word, as a command or a path is: where the text holds right-to-left letters, each word (a run
    // between blanks, or a folder between slashes) is laid out apart from its neighbours, between a left-to-right
    // isolate and its end that only show, so that the words keep the order in which they run while a right-to-left word
    // reads as itself. Nothing counts them, and no piece holds them.
    // It is read as the shell reads it, too: each tab is a mark, as "‹TAB›", and with `imitations` so is each character
    // of Latin or of no script that looks like another of ASCII, as "‹U+FF03 ＃›". A field of one line is read so
    // as well, and so is a host in any text.
    bool words = false;
    // A line longer than this many units is broken by a line feed after each `widest`, which a layout can afford.
    qsizetype widest = std::numeric_limits<qsizetype>::max();
};

// How many marks of each kind a text is shown with.
struct Tally {
    qsizetype hidden = 0;
    qsizetype imitating = 0;
    qsizetype hosts = 0;
    qsizetype blanks = 0; // tabs and runs of blanks
    qsizetype lookalikes = 0; // of ASCII

    qsizetype total() const { return hidden + imitating + hosts + blanks + lookalikes; }
    Tally& operator+=(const Tally& other);
    bool operator==(const Tally&) const = default;
};

// The text with its hidden characters marked, and the runs of the text that it holds between the marks.
struct Marked {
    QString text;
    QList<Strings::Head::Piece> pieces;
    Tally tally;
    bool broken = false; // a line was broken
};
Marked marked(const QString& text, const Reading& reading);
Marked marked(const QString& text, qsizetype widest = std::numeric_limits<qsizetype>::max());
// The `length` units of `text` from `from`, as they read within the text around them: a host, a word or a stack of
// marks that the slice's edge cuts is read as a whole. Its pieces count from `from`.
Marked marked(QStringView text, qsizetype from, qsizetype length, const Reading& reading);
// The same for a field of one line (a path, a name, a tool): a line feed is marked too, as "‹LF›".
Marked oneLine(const QString& text);

QString shown(const QString& text);
QString shownOnOneLine(const QString& text);
qsizetype count(QStringView text, bool oneLine = false);
Tally tally(const QString& text, const Reading& reading);
Tally tally(QStringView text, qsizetype from, qsizetype length, const Reading& reading);
// What a warning says of them: "This request holds 2 hidden characters, shown as marks." Empty for none.
QString told(qsizetype count);
QString told(const Tally& tally);
// The text without the isolates that `words` lays its words out with.
QString withoutIsolates(QString shown);

} // namespace lumvane::Marks
