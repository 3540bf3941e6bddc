/*
 * Cuts, cleans and compares texts, counting in characters as a reader sees them where a length is
 * shown, and in UTF-16 units or code points where that is enough. The cutting functions build on
 * grapheme boundaries, with a shortcut for plain text that avoids the boundary finder. Natural
 * order folds both texts and then compares them with digit runs read as numbers. Nothing is shared
 * between calls but a compiled pattern and a collator for each thread.
 */
#include "base/Strings.h"

#include "base/Format.h"
#include "base/Regex.h"

#include <QCollator>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace lumvane::Strings {
namespace {

// What most characters take, also in scripts that combine marks and in emoji.
constexpr qsizetype unitsPerCharacter = 4;

// Below U+0300 nothing combines, apart from CR LF.
bool isOnePerUnit(QStringView text)
{
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x300 && unit != u'\r'; });
}

bool isDigit(QChar character)
{
    // Only ASCII digits count, as takeNumber strips ASCII zeros and compares the rest by code.
    return character >= u'0' && character <= u'9';
}

// Takes the leading digits off `text` and returns them without their leading zeros.
QStringView takeNumber(QStringView& text)
{
    const auto end = std::ranges::find_if_not(text, isDigit);
    const auto start = std::find_if(text.begin(), end, [](QChar digit) { return digit != u'0'; });
    // The result still points into the caller's text, which only the view has moved past: "007a"
    // gives "7" and leaves "a". Zeros alone give an empty number.
    text = QStringView(end, text.end());
    return {start, end};
}

QString folded(const QString& text)
{
    // Decomposing comes first, as it splits an accented letter into a base and a mark that can
    // then be removed: "É" becomes "e".
    return text.normalized(QString::NormalizationForm_D)
        .removeIf([](QChar character) { return character.isMark(); })
        .toCaseFolded();
}

// Where the first `count` characters of `text` end, or nothing when it has fewer.
std::optional<qsizetype> endOfFirst(QStringView text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (; count > 0; --count) {
        if (finder.toNextBoundary() < 0)
            return std::nullopt;
    }
    return finder.position();
}

} // namespace

QStringList characters(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder gives -1 past the last boundary, which ends the loop.
    for (qsizetype start = 0, end = 0; (end = finder.toNextBoundary()) > 0; start = end)
        result.append(text.sliced(start, end - start));
    return result;
}

qsizetype count(const QString& text)
{
    if (isOnePerUnit(text))
        return text.size();
    qsizetype result = 0;
    for (QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text); finder.toNextBoundary() > 0;)
        ++result;
    return result;
}

QString prefix(const QString& text, qsizetype count)
{
    // A negative count is taken as zero and gives an empty text.
    count = std::max<qsizetype>(count, 0);
    // One unit past the cut is checked too, since a combining mark there would belong to the last
    // character kept. Having more units than `count`, the text surely has that unit.
    if (text.size() <= count || isOnePerUnit(QStringView(text).first(count + 1)))
        return text.left(count);
    // A finder reads all of what it is given first, and a text from outside can be megabytes long. A boundary before
    // the end of a window is one in the whole text too; only one at its end may not be.
    const QStringView window = QStringView(text).first(std::min(text.size(), count * unitsPerCharacter + 2));
    // For a count of 10 the window is at most 42 units. If it holds fewer than 10 characters, or
    // the tenth ends right at its edge, the whole text is searched instead.
    auto end = endOfFirst(window, count);
    if (window.size() < text.size() && (!end || *end == window.size()))
        end = endOfFirst(text, count);
    return end ? text.left(*end) : text;
}

QString suffix(const QString& text, qsizetype count)
{
    // A text never has more characters than units, so one this short is wholly kept.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (finder.toEnd(); count > 0; --count) {
        if (finder.toPreviousBoundary() < 0)
            return text;
    }
    return text.mid(finder.position());
}

QString truncated(const QString& text, qsizetype count)
{
    // The ellipsis comes on top of `count`, so a shortened text is one character longer than that.
    const QString head = prefix(text, count);
    return head.size() < text.size() ? head + "…" : text;
}

QString truncatedEach(const QString& text, qsizetype count)
{
    // A character may carry any number of marks, so a limit on characters alone wouldn't bound the
    // length of the result.
    constexpr qsizetype longestCharacter = 16;
    const QStringList all = characters(text);
    QString kept;
    for (const QString& character : all.first(std::min(count, all.size()))) {
        const qsizetype units = std::min(character.size(), longestCharacter);
        // When the last unit kept would be the first half of a surrogate pair, it is dropped as
        // well, leaving 15 units instead of 16.
        kept += character.first(character.at(units - 1).isHighSurrogate() ? units - 1 : units);
    }
    return all.size() > count ? kept + u'…' : kept;
}

// Takes whole or shortened lines from the first `window` units. With one line at most 3 wide,
// "abcdef\ngh" gives "abc…" and 5 units left: 9 less the 3 shown and the line feed.
Head head(const QString& text, qsizetype window, qsizetype mostLines, qsizetype widest)
{
    const QStringView seen = QStringView(text).first(std::min(window, text.size()));
    Head head;
    qsizetype shown = 0;
    for (qsizetype start = 0, lines = 0; start < seen.size() && lines < mostLines; ++lines) {
        qsizetype end = seen.indexOf(u'\n', start);
        if (end < 0)
            end = seen.size();
        qsizetype length = std::min(end - start, widest);
        // Steps back by one unit where the cut would fall inside a surrogate pair.
        if (length < end - start && seen[start + length].isLowSurrogate())
            --length;
        if (lines > 0)
            head.text += u'\n';
        // Where the piece starts in the text, its length, and where it starts in the head. It is
        // added after the line feed and before the ellipsis, so neither is part of a piece.
        head.pieces.append({start, length, head.text.size()});
        head.text += seen.sliced(start, length);
        if (length < end - start)
            head.text += u'…';
        // A line feed passed over counts as shown, but the cut end of a wide line doesn't and so
        // stays in `left`.
        shown += length + (end < seen.size() ? 1 : 0);
        start = end + 1;
    }
    head.left = text.size() - std::min(shown, text.size());
    // A text that fits is its own head, also when it ends in a line feed.
    if (head.left == 0)
        head = {text, {{0, text.size(), 0}}, 0};
    return head;
}

QString capitalizedFirst(const QString& text)
{
    const QString first = prefix(text, 1);
    // Upper case can be longer, as "ß" becomes "SS", so the rest is taken by the length of the
    // original character.
    return first.toUpper() + text.mid(first.size());
}

bool equivalent(const QString& left, const QString& right)
{
    constexpr auto composed = QString::NormalizationForm_C;
    // "é" may be one code point or an "e" with a combining accent; both compose to the same text.
    // Equal texts skip the normalizing.
    return left == right || left.normalized(composed) == right.normalized(composed);
}

bool equivalent(const std::optional<QString>& left, const std::optional<QString>& right)
{
    // Two missing texts are equivalent, but a missing one and an empty one aren't.
    return left && right ? equivalent(*left, *right) : left.has_value() == right.has_value();
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

QString withoutControls(const QString& text)
{
    return QString(text).removeIf([](QChar unit) {
        return unit.category() == QChar::Other_Control && unit != u'\t' && unit != u'\n' && unit != u'\r';
    });
}

QString typedName(const QString& name, qsizetype most)
{
    QString text;
    text.reserve(name.size());
    // Goes by code points, as half of a surrogate pair has no useful category of its own.
    for (const char32_t point : name.toUcs4()) {
        const auto category = QChar::category(point);
        // Invisible characters such as zero-width joiners and direction marks are dropped without
        // leaving a space.
        if (category == QChar::Other_Format)
            continue;
        if (category == QChar::Other_Control || QChar::isSpace(point))
            text += u' ';
        else if (point == u'"')
            text += u'\'';
        else
            text += QString::fromUcs4(&point, 1);
    }
    // Spaces are collapsed before the cut, so that runs of them don't use up the count. Double
    // quotes inside have become single ones and can't be taken for the closing one.
    const QString line = truncatedEach(text.simplified(), most);
    return line.isEmpty() ? QString() : u'"' + line + u'"';
}

QString typableName(const QString& name, qsizetype most)
{
    QString text;
    for (const char32_t point : name.toUcs4()) {
        if (QChar::isLetter(point) || QChar::isDigit(point) || point == u'.' || point == u'-' || point == u'_')
            text += QString::fromUcs4(&point, 1);
        else if (QChar::isSpace(point) || QChar::category(point) == QChar::Other_Control)
            text += u' ';
    }
    const QString line = text.simplified();
    qsizetype end = 0;
    // Counts code points here, stepping over both halves of a surrogate pair at once.
    for (qsizetype count = 0; end < line.size() && count < most; ++count)
        end += line.at(end).isHighSurrogate() ? 2 : 1;
    // The cut may leave a space at the end: "ab cd" cut to 3 is "ab ", trimmed to "ab".
    return line.first(end).trimmed();
}

int compareNaturally(const QString& left, const QString& right)
{
    const int order = compareNumerically(folded(left), folded(right));
    // Texts that differ only in case, marks or leading zeros, such as "a1" and "A01", still get a
    // fixed order; only identical ones give 0.
    return order != 0 ? order : left.compare(right);
}

bool naturallyBefore(const QString& left, const QString& right)
{
    return compareNaturally(left, right) < 0;
}

int compareLocalized(const QString& left, const QString& right)
{
    // Each thread builds its collator at its first call here, and a locale changed later doesn't
    // reach it.
    thread_local const QCollator collator = [] {
        QCollator result(Format::locale());
        result.setCaseSensitivity(Qt::CaseInsensitive);
        return result;
    }();
    return collator.compare(left, right);
}

bool plainlyBefore(QStringView left, QStringView right)
{
    // Where the texts first differ, a surrogate stands for a code point above every unit that isn't one.
    const auto rank = [](QChar unit) {
        const char16_t code = unit.unicode();
        // Units from U+E000 move down to 0xD800–0xF7FF and surrogates up to 0xF800–0xFFFF, so the
        // ranks don't overlap. U+FF5E ranks 0xF75E, below 0xF83D for the first half of U+1F600.
        return unit.isSurrogate() ? code + 0x2000 : code >= 0xE000 ? code - 0x800 : code;
    };
    const auto [inLeft, inRight] = std::ranges::mismatch(left, right);
    // The right text ran out first or both are equal, so the left one isn't before it.
    if (inRight == right.end())
        return false;
    return inLeft == left.end() || rank(*inLeft) < rank(*inRight);
}

int compareNumerically(QStringView left, QStringView right)
{
    while (!left.isEmpty() && !right.isEmpty()) {
        if (isDigit(left.front()) && isDigit(right.front())) {
            const QStringView first = takeNumber(left);
            const QStringView second = takeNumber(right);
            // Without leading zeros the longer number is the greater, so "file9" comes before
            // "file10" and no run of digits is too long to compare.
            if (first.size() != second.size())
                return first.size() < second.size() ? -1 : 1;
            if (const int order = first.compare(second))
                return order;
        } else if (left.front() != right.front()) {
            return left.front() < right.front() ? -1 : 1;
        } else {
            left = left.sliced(1);
            right = right.sliced(1);
        }
    }
    // A text that is the beginning of the other comes first; 0 means that both ran out together.
    return int(!left.isEmpty()) - int(!right.isEmpty());
}

std::optional<double> decimal(QStringView text)
{
    // Takes "5." and ".5" but not "." alone, nor spaces or words such as "inf".
    static const Regex written(R"([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)");
    if (!written.matchesWhole(text.toString()))
        return std::nullopt;
    bool read = false;
    const double value = text.toDouble(&read);
    // A number too large for a double, such as 1e999, gives nothing.
    return read && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace lumvane::Strings
