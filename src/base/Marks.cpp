#include "base/Marks.h"

#include "base/Format.h"

#include <QHash>

#include <limits>

namespace lumvane::Marks {
namespace {

const QString open = QStringLiteral(u"‹");
const QString close = QStringLiteral(u"›");

const QHash<char32_t, QString>& names()
{
    static const QHash<char32_t, QString> names = [] {
        QHash<char32_t, QString> table;
        const QStringList c0{"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                             "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                             "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        for (char32_t code = 0; code < char32_t(c0.size()); ++code)
            table.insert(code, c0[qsizetype(code)]);
        table.insert(0x7F, "DEL");
        table.insert(0x85, "NEL");
        table.insert(0xAD, "SHY");
        table.insert(0x061C, "ALM");
        table.insert(0x180E, "MVS");
        table.insert(0x200B, "ZWSP");
        table.insert(0x200C, "ZWNJ");
        table.insert(0x200D, "ZWJ");
        table.insert(0x200E, "LRM");
        table.insert(0x200F, "RLM");
        table.insert(0x2028, "LS");
        table.insert(0x2029, "PS");
        table.insert(0x202A, "LRE");
        table.insert(0x202B, "RLE");
        table.insert(0x202C, "PDF");
        table.insert(0x202D, "LRO");
        table.insert(0x202E, "RLO");
        table.insert(0x2060, "WJ");
        table.insert(0x2066, "LRI");
        table.insert(0x2067, "RLI");
        table.insert(0x2068, "FSI");
        table.insert(0x2069, "PDI");
        table.insert(0xFEFF, "BOM");
        return table;
    }();
    return names;
}

// The line and paragraph separators break a line where none is seen.
bool isSeparator(char32_t character)
{
    return character == 0x2028 || character == 0x2029;
}

bool hiddenIn(char32_t character, bool oneLine)
{
    return (oneLine && character == u'\n') || isHidden(character);
}

Marked marks(const QString& text, qsizetype widest, bool oneLine);

} // namespace

bool isHidden(char32_t character)
{
    if (character == u'\t' || character == u'\n')
        return false;
    const auto category = QChar::category(character);
    return category == QChar::Other_Control || category == QChar::Other_Format || isSeparator(character);
}

QString name(char32_t character)
{
    if (const auto known = names().constFind(character); known != names().cend())
        return *known;
    return "U+" + QString::number(character, 16).toUpper().rightJustified(4, u'0');
}

Marked marked(const QString& text, qsizetype widest)
{
    return marks(text, widest, false);
}

Marked oneLine(const QString& text)
{
    return marks(text, std::numeric_limits<qsizetype>::max(), true);
}

namespace {

Marked marks(const QString& text, qsizetype widest, bool oneLine)
{
    Marked result;
    qsizetype from = 0;
    qsizetype column = 0; // units of the shown line so far
    bool broken = false;
    const auto keep = [&](qsizetype to) {
        if (to > from)
            result.pieces.append({from, to - from, result.text.size()});
        result.text += QStringView(text).sliced(from, to - from);
    };
    for (qsizetype at = 0; at < text.size();) {
        const QChar unit = text[at];
        if (column >= widest && !unit.isLowSurrogate() && unit != u'\n') {
            keep(at);
            result.text += u'\n';
            from = at;
            column = 0;
            broken = true;
        }
        // Most text is plain: only what could be hidden is looked at closely.
        if (unit.unicode() >= 0x20 && unit.unicode() < 0x7F) {
            ++at;
            ++column;
            continue;
        }
        const bool pair = unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(unit, text[at + 1]) : unit.unicode();
        const qsizetype length = pair ? 2 : 1;
        column = unit == u'\n' ? 0 : column + length;
        if (hiddenIn(character, oneLine)) {
            keep(at);
            const QString mark = open + name(character) + close;
            result.text += mark;
            column += mark.size() - length;
            ++result.count;
            from = at + length;
        }
        at += length;
    }
    if (result.count == 0 && !broken)
        return {text, {{0, text.size(), 0}}, 0};
    keep(text.size());
    result.broken = broken;
    return result;
}

} // namespace

QString shown(const QString& text)
{
    return marked(text).text;
}

QString shownOnOneLine(const QString& text)
{
    return oneLine(text).text;
}

qsizetype count(QStringView text, bool oneLine)
{
    qsizetype found = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        if (unit.unicode() >= 0x20 && unit.unicode() < 0x7F)
            continue;
        const bool pair = unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        found += hiddenIn(pair ? QChar::surrogateToUcs4(unit, text[at + 1]) : unit.unicode(), oneLine) ? 1 : 0;
        at += pair ? 1 : 0;
    }
    return found;
}

QString told(qsizetype count)
{
    if (count == 0)
        return {};
    return "This request holds " + Format::plural(count, "hidden character") + ", shown as marks.";
}

} // namespace lumvane::Marks
