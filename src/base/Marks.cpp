#include "base/Marks.h"

#include "base/Format.h"

#include <QHash>
#include <QUrl>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <array>

#include <limits>

namespace lumvane::Marks {
namespace {

const QString open = QStringLiteral(u"‹");
const QString close = QStringLiteral(u"›");

const QHash<char32_t, QString>& names()
{
    static const QHash<char32_t, QString> names = [] {
        QHash<char32_t, QString> table;
        const QStringList c0{"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                             "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                             "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        for (char32_t code = 0; code < char32_t(c0.size()); ++code)
            table.insert(code, c0[qsizetype(code)]);
        table.insert(0x7F, "DEL");
        table.insert(0x85, "NEL");
        table.insert(0xA0, "NBSP");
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
        table.insert(0x202F, "NNBSP");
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

// A run of more blanks than this is one mark, as is the indentation of a line of prose as wide as the narrowest row.
constexpr qsizetype fewBlanks = 8;
constexpr qsizetype rowColumns = 40;
// As our views lay out a tab.
constexpr qsizetype tabColumns = 4;

// The empty cell of Braille draws nothing, as wide as a letter, and is no space to the shell.
constexpr char16_t brailleBlank = 0x2800;

// Every blank is a character of its own: none lies beyond the first plane.
bool isBlank(QChar unit)
{
    return unit == u' ' || unit == u'\t' || unit == brailleBlank
        || (unit.unicode() >= 0x80 && unit.category() == QChar::Separator_Space);
}

// A command and a field of one line are read as the shell reads them: there a tab ends a word, with blank space of a
// width that nothing tells, and a blank cell of Braille is part of a word that looks like two.
bool asShell(const Reading& reading)
{
    return reading.oneLine || reading.words;
}

bool hiddenIn(char32_t character, const Reading& reading)
{
    return (reading.oneLine && character == u'\n')
        || (asShell(reading) && (character == u'\t' || character == brailleBlank)) || isHidden(character);
}

// Whether the blanks at `at` begin a line of prose: one of a change may begin with the "+" or "-" that marks it.
bool indents(QStringView text, qsizetype at)
{
    const auto startsLine = [&](qsizetype index) { return index == 0 || text[index - 1] == u'\n'; };
    return startsLine(at) || (startsLine(at - 1) && (text[at - 1] == u'+' || text[at - 1] == u'-'));
}

// The run of blanks that begins at `at`, as its mark says it, when it is to be one mark: in what someone decides on,
// which is read for imitations, and in a field of one line.
std::optional<QString> blanksAt(QStringView text, qsizetype at, qsizetype end, const Reading& reading)
{
    if (!reading.imitations && !asShell(reading))
        return std::nullopt;
    const QStringView run = text.sliced(at, end - at);
    const qsizetype tabs = run.count(u'\t');
    const bool indentation = !asShell(reading) && indents(text, at);
    if (indentation ? run.size() + tabs * (tabColumns - 1) < rowColumns : run.size() <= fewBlanks)
        return std::nullopt;
    const qsizetype spaces = run.count(u' ');
    const char* kind = tabs == run.size() ? "tab" : spaces == run.size() ? "space" : "blank";
    return Format::plural(run.size(), kind);
}

// The end of the run of blanks that begins at `at`.
qsizetype blanksEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The character at `at`, and how many units it takes: half of a pair alone is a character of its own, to be marked.
std::pair<char32_t, qsizetype> characterAt(QStringView text, qsizetype at)
{
    const QChar unit = text[at];
    if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text[at + 1]), 2};
    return {unit.unicode(), 1};
}

// Unicode's optional checks for a mark that draws over what is there already (UTS 39): a nonspacing mark that repeats
// the one before it, the fifth or later in a row, or a dot above on a letter that has a dot of its own.
bool hidesInStack(QStringView text, qsizetype at, char32_t character)
{
    constexpr qsizetype mostInARow = 4;
    static const QList<char32_t> dotted{u'i', u'j', 0x0456, 0x0458};
    if (QChar::category(character) != QChar::Mark_NonSpacing)
        return false;
    qsizetype before = 0;
    char32_t previous = 0;
    char32_t base = 0;
    for (qsizetype back = at; back > 0;) {
        back -= back >= 2 && text[back - 1].isLowSurrogate() && text[back - 2].isHighSurrogate() ? 2 : 1;
        const char32_t each = characterAt(text, back).first;
        if (QChar::category(each) != QChar::Mark_NonSpacing) {
            base = each;
            break;
        }
        previous = before++ == 0 ? each : previous;
        if (before >= mostInARow)
            return true;
    }
    return character == previous || (before == 0 && character == 0x0307 && dotted.contains(base));
}

// The scripts that one language writes together count as one; a letter of no script in particular counts as none.
UScriptCode family(UScriptCode script)
{
    switch (script) {
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
        return USCRIPT_HAN;
    case USCRIPT_INHERITED:
    case USCRIPT_UNKNOWN:
    case USCRIPT_INVALID_CODE:
        return USCRIPT_COMMON;
    default:
        return script;
    }
}

UScriptCode scriptOf(char32_t character)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(character), &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
}

// Unicode's table of characters that look alike; it is only read, which any thread may do at once.
const USpoofChecker* lookalikes()
{
    static const USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        return U_SUCCESS(status) ? opened : nullptr;
    }();
    return checker;
}

// Whether a letter looks like one of another script, which it can be taken for.
bool looksForeign(char32_t character)
{
    const UScriptCode own = family(scriptOf(character));
    if (own == USCRIPT_COMMON || !lookalikes())
        return false;
    const QString letter = QString::fromUcs4(&character, 1);
    std::array<UChar, 32> skeleton{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uspoof_getSkeleton(lookalikes(), 0, reinterpret_cast<const UChar*>(letter.utf16()), int32_t(letter.size()),
                           skeleton.data(), int32_t(skeleton.size()), &status);
    if (U_FAILURE(status))
        return false;
    bool foreign = false;
    for (const char32_t like :
         QString::fromUtf16(reinterpret_cast<const char16_t*>(skeleton.data()), length).toUcs4()) {
        const UScriptCode script = family(scriptOf(like));
        if (script == own)
            return false;
        foreign = foreign || script != USCRIPT_COMMON;
    }
    return foreign;
}

// Whether a character of Latin or of no script looks like one or more of ASCII, which the shell would take for its own.
bool imitatesASCII(char32_t character)
{
    const UScriptCode script = family(scriptOf(character));
    if (character < 0x80 || (script != USCRIPT_COMMON && script != USCRIPT_LATIN) || !lookalikes())
        return false;
    // A text holds the same few again and again, and each costs a few microseconds to look up. There are some
    // thousands of them in these scripts.
    thread_local QHash<char32_t, bool> known;
    if (const auto found = known.constFind(character); found != known.cend())
        return *found;
    // Its compatibility form first, which holds the fullwidth forms that the table leaves out.
    const QString shown = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KC);
    std::array<UChar, 32> skeleton{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uspoof_getSkeleton(lookalikes(), 0, reinterpret_cast<const UChar*>(shown.utf16()), int32_t(shown.size()),
                           skeleton.data(), int32_t(skeleton.size()), &status);
    const bool imitates = U_SUCCESS(status) && length > 0
        && std::all_of(skeleton.begin(), skeleton.begin() + length, [](UChar unit) { return unit < 0x80; });
    known.insert(character, imitates);
    return imitates;
}

// A lookalike is named, and shown as well where it draws anything.
QString lookalikeName(char32_t character)
{
    if (QChar::category(character) == QChar::Separator_Space)
        return name(character);
    return name(character) + u' ' + QString::fromUcs4(&character, 1);
}

bool isWordPart(char32_t character)
{
    return QChar::isLetterOrNumber(character) || QChar::isMark(character);
}

// Where a letter that looks like one of another script stands in a word of several scripts; a word of one script,
// Cyrillic or Latin, is read as it is.
QList<qsizetype> imitatingIn(QStringView text)
{
    QList<qsizetype> found;
    for (qsizetype at = 0; at < text.size();) {
        if (!isWordPart(characterAt(text, at).first)) {
            at += characterAt(text, at).second;
            continue;
        }
        const qsizetype start = at;
        bool beyondASCII = false;
        for (; at < text.size() && isWordPart(characterAt(text, at).first); at += characterAt(text, at).second)
            beyondASCII = beyondASCII || text[at].unicode() >= 0x80;
        if (!beyondASCII)
            continue;
        std::optional<UScriptCode> first;
        bool mixed = false;
        for (qsizetype each = start; each < at && !mixed; each += characterAt(text, each).second) {
            const UScriptCode script = family(scriptOf(characterAt(text, each).first));
            if (script != USCRIPT_COMMON && first && *first != script)
                mixed = true;
            if (script != USCRIPT_COMMON && !first)
                first = script;
        }
        for (qsizetype each = start; mixed && each < at; each += characterAt(text, each).second) {
            if (text[each].unicode() >= 0x80 && looksForeign(characterAt(text, each).first))
                found.append(each);
        }
    }
    return found;
}

bool endsAuthority(QChar unit)
{
    static const QString ends = QStringLiteral("/?#\\\"'<>`");
    return unit.isSpace() || unit.category() == QChar::Other_Control || ends.contains(unit);
}

bool inHost(QChar unit)
{
    // The full stops of other scripts separate labels as "." does.
    return unit.isLetterOrNumber() || unit.isMark() || unit.isSurrogate() || unit == u'.' || unit == u'-'
        || unit == u'_' || unit == u'\u3002' || unit == u'\uFF0E' || unit == u'\uFF61';
}

// After each host of an address with letters beyond ASCII: the form in which it is looked up.
struct Lookup {
    qsizetype start = 0;
    qsizetype end = 0;
    QString ace;
};

// The host that begins at `start`, when it has letters beyond ASCII.
std::optional<Lookup> lookupAt(QStringView text, qsizetype start)
{
    qsizetype host = start;
    while (host < text.size() && inHost(text[host]))
        ++host;
    const QStringView name = text.sliced(start, host - start);
    if (std::ranges::none_of(name, [](QChar unit) { return unit.unicode() >= 0x80; }))
        return std::nullopt;
    const QByteArray ace = QUrl::toAce(name.toString());
    return ace.isEmpty() ? std::nullopt : std::optional(Lookup{start, host, QString::fromLatin1(ace)});
}

// The hosts of addresses ("https://host/") and those after a name ("git@host:", "me@host.org"), which ssh, git and
// mail reach as well.
QList<Lookup> lookupsIn(QStringView text)
{
    QList<Lookup> found;
    for (qsizetype scheme = text.indexOf(u"://"); scheme >= 0; scheme = text.indexOf(u"://", scheme + 3)) {
        qsizetype start = scheme + 3;
        qsizetype end = start;
        while (end < text.size() && !endsAuthority(text[end]))
            ++end;
        // The host follows a user's name and password, if any, and comes before a port.
        if (const qsizetype user = text.sliced(start, end - start).lastIndexOf(u'@'); user >= 0)
            start += user + 1;
        if (const auto lookup = lookupAt(text, start))
            found.append(*lookup);
    }
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        if (at == 0 || endsAuthority(text[at - 1]))
            continue;
        const auto lookup = lookupAt(text, at + 1);
        const bool named = lookup && text.sliced(at + 1, lookup->end - at - 1).contains(u'.');
        if (named && std::ranges::none_of(found, [&](const Lookup& each) { return each.end == lookup->end; }))
            found.append(*lookup);
    }
    std::ranges::stable_sort(found, {}, &Lookup::end);
    return found;
}

const QChar isolateStart(0x2066); // LRI
const QChar isolateEnd(0x2069); // PDI

bool separatesWords(QChar unit)
{
    return unit.isSpace() || unit == u'/';
}

// Whether the bidirectional algorithm could lay out any of it from right to left: what holds no right-to-left letter
// nor Arabic digit, and whose controls are marked, reads in its order.
bool readsRightToLeft(QStringView text)
{
    for (qsizetype at = 0; at < text.size();) {
        const auto [character, length] = characterAt(text, at);
        const auto direction = QChar::direction(character);
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN)
            return true;
        at += length;
    }
    return false;
}

} // namespace

bool isHidden(char32_t character)
{
    if (character == u'\t' || character == u'\n')
        return false;
    const auto category = QChar::category(character);
    // What a font draws as nothing, as it should where it is meant: variation selectors, the grapheme joiner, the
    // Hangul fillers. Of the symbols, the blank cell of Braille draws as a space, the null notehead as nothing at all,
    // and the stand-in for an embedded object as nothing in a text that embeds none.
    static const QList<char32_t> blankSymbols{0x2800, 0xFFFC, 0x1D159};
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate
        || isSeparator(character) || u_hasBinaryProperty(UChar32(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
        || blankSymbols.contains(character);
}

QString name(char32_t character)
{
    if (const auto known = names().constFind(character); known != names().cend())
        return *known;
    return "U+" + QString::number(character, 16).toUpper().rightJustified(4, u'0');
}

Tally& Tally::operator+=(const Tally& other)
{
    hidden += other.hidden;
    imitating += other.imitating;
    hosts += other.hosts;
    blanks += other.blanks;
    lookalikes += other.lookalikes;
    return *this;
}

namespace {

// The units [begin, end) of `text`, marked as they read within all of it.
Marked markedWithin(QStringView text, qsizetype begin, qsizetype end, const Reading& reading)
{
    Marked result;
    qsizetype from = begin;
    qsizetype column = 0; // units of the shown line so far
    bool broken = false;
    const auto keep = [&](qsizetype to) {
        if (to > from)
            result.pieces.append({from - begin, to - from, result.text.size()});
        result.text += text.sliced(from, to - from);
    };
    // A shown character that stands for none of the text.
    const auto insert = [&](qsizetype at, QChar shown) {
        keep(at);
        result.text += shown;
        from = at;
    };
    const auto mark = [&](qsizetype at, const QString& said) {
        keep(at);
        const QString shown = open + said + close;
        result.text += shown;
        column += shown.size();
    };
    // Only text beyond ASCII can imitate other letters.
    const bool foreign =
        reading.imitations && std::ranges::any_of(text, [](QChar unit) { return unit.unicode() >= 0x80; });
    const QList<qsizetype> imitating = foreign ? imitatingIn(text) : QList<qsizetype>();
    const QList<Lookup> lookups = foreign ? lookupsIn(text) : QList<Lookup>();
    // What lies before is marked with what came before it: a host that ends there has its mark there.
    auto imitator = std::ranges::lower_bound(imitating, begin);
    auto lookup = std::ranges::upper_bound(lookups, begin, {}, &Lookup::end);
    const bool isolating = reading.words && readsRightToLeft(text.sliced(begin, end - begin));
    const bool shell = foreign && asShell(reading);
    const auto inHost = [&](qsizetype at) {
        return std::ranges::any_of(lookups, [at](const Lookup& each) { return each.start <= at && at < each.end; });
    };
    bool inWord = false;
    qsizetype blanksFrom = begin; // the next that may begin a run
    for (qsizetype at = begin; at < end;) {
        const QChar unit = text[at];
        const bool apart = isolating && separatesWords(unit);
        if (column >= reading.widest && !unit.isLowSurrogate() && unit != u'\n') {
            // An isolate ends with its line.
            if (inWord)
                insert(at, isolateEnd);
            insert(at, u'\n');
            if (inWord && !apart)
                insert(at, isolateStart);
            inWord = inWord && !apart;
            column = 0;
            broken = true;
        }
        if (lookup != lookups.cend() && lookup->end == at) {
            mark(at, lookup->ace);
            from = at;
            ++result.tally.hosts;
            ++lookup;
        }
        if (inWord && apart) {
            insert(at, isolateEnd);
            inWord = false;
        } else if (isolating && !apart && !inWord) {
            insert(at, isolateStart);
            inWord = true;
        }
        if (at >= blanksFrom && isBlank(unit)) {
            blanksFrom = std::min(blanksEnd(text, at), end);
            if (const auto run = blanksAt(text, at, blanksFrom, reading)) {
                mark(at, *run);
                ++result.tally.blanks;
                at = from = blanksFrom;
                continue;
            }
        }
        // Most text is plain: only what could be hidden is looked at closely.
        if (unit.unicode() >= 0x20 && unit.unicode() < 0x7F) {
            ++at;
            ++column;
            continue;
        }
        const auto [character, length] = characterAt(text, at);
        column = unit == u'\n' ? 0 : column + length;
        if (hiddenIn(character, reading) || hidesInStack(text, at, character)) {
            column -= length;
            mark(at, name(character));
            ++(isBlank(unit) ? result.tally.blanks : result.tally.hidden);
            from = at + length;
        } else if (character >= 0x80 && (shell || (foreign && inHost(at))) && imitatesASCII(character)) {
            column -= length;
            mark(at, lookalikeName(character));
            ++result.tally.lookalikes;
            from = at + length;
        } else if (imitator != imitating.cend() && *imitator == at) {
            column -= length;
            mark(at,
                 QString::fromLatin1(uscript_getName(scriptOf(character))) + u' ' + text.sliced(at, length).toString());
            ++result.tally.imitating;
            from = at + length;
        }
        if (imitator != imitating.cend() && *imitator == at)
            ++imitator;
        at += length;
    }
    if (lookup != lookups.cend() && lookup->end == end) {
        mark(end, lookup->ace);
        from = end;
        ++result.tally.hosts;
    }
    if (inWord)
        insert(end, isolateEnd);
    if (result.tally.total() == 0 && !broken && !isolating)
        return {text.sliced(begin, end - begin).toString(), {{0, end - begin, 0}}, {}, false};
    keep(end);
    result.broken = broken;
    return result;
}

} // namespace

Marked marked(const QString& text, const Reading& reading)
{
    return markedWithin(text, 0, text.size(), reading);
}

// A host, a word or a run of blanks that the slice's edge cuts is read with as much as this around it: more than the
// longest name that a host can have.
constexpr qsizetype around = 300;

Marked marked(QStringView text, qsizetype from, qsizetype length, const Reading& reading)
{
    const auto edge = [&](qsizetype at) {
        at = std::clamp<qsizetype>(at, 0, text.size());
        return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
    };
    const qsizetype start = edge(from - around);
    const qsizetype stop = edge(from + length + around);
    return markedWithin(text.sliced(start, stop - start), from - start, from - start + length, reading);
}

Marked marked(const QString& text, qsizetype widest)
{
    return marked(text, {.widest = widest});
}

Marked oneLine(const QString& text)
{
    return marked(text, {.oneLine = true});
}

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
    return tally(text.toString(), {.oneLine = oneLine}).total();
}

// Neither the isolates nor the breaks of a line make a mark.
Tally tally(const QString& text, const Reading& reading)
{
    return marked(text, {.oneLine = reading.oneLine, .imitations = reading.imitations, .words = reading.words}).tally;
}

Tally tally(QStringView text, qsizetype from, qsizetype length, const Reading& reading)
{
    return marked(text, from, length,
                  {.oneLine = reading.oneLine, .imitations = reading.imitations, .words = reading.words})
        .tally;
}

QString withoutIsolates(QString shown)
{
    // Of the text's own isolates, only their marks show.
    return shown.remove(isolateStart).remove(isolateEnd);
}

QString told(qsizetype count)
{
    return told(Tally{.hidden = count});
}

QString told(const Tally& tally)
{
    QStringList held;
    if (tally.hidden > 0)
        held << Format::plural(tally.hidden, "hidden character");
    if (tally.imitating > 0)
        held << Format::plural(tally.imitating, "letter that imitates another script",
                               "letters that imitate another script");
    if (tally.hosts > 0)
        held << Format::plural(tally.hosts, "host in letters beyond ASCII", "hosts in letters beyond ASCII");
    if (tally.blanks > 0)
        held << Format::plural(tally.blanks, "stretch of blank space", "stretches of blank space");
    if (tally.lookalikes > 0)
        held << Format::plural(tally.lookalikes, "lookalike of a plain character", "lookalikes of plain characters");
    if (held.isEmpty())
        return {};
    const QString last = held.takeLast();
    return "This request holds " + (held.isEmpty() ? last : held.join(", ") + " and " + last)
        + (tally.total() == 1 ? ", shown as a mark." : ", shown as marks.");
}

} // namespace lumvane::Marks
