/*
 * Turns JSON text into Qt's values and back, and does the untemplated work behind the header's
 * decode and encode: splitting field names, renaming keys, converting dates and raising errors. A
 * bare value is wrapped in an array wherever Qt's document has to read or write it. A decoding
 * error starts at the value that failed, without a path, and gains one step at each level it
 * passes on the way out.
 */
#include "base/Json.h"

#include "base/Dates.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "base/Strings.h"

#include <QJsonDocument>

#include <cmath>

namespace lumvane::Json {
namespace {

// "is missing" at id gives: The field "id" is missing. "Bad date x" there gives: The field "id":
// Bad date x.
QString sentence(const QString& problem, const QString& path)
{
    // A problem is said of the field ("is missing"), unless it is a sentence of its own ("Bad date x").
    const QString said = !problem.isEmpty() && problem.front().isUpper() ? ": " + problem : ' ' + problem;
    return (path.isEmpty() ? "The data" : "The field \"" + path + '"') + said + '.';
}

// Raises the first letter, not the first character, and lowers the rest: "2ND" becomes "2Nd".
QString capitalized(const QString& word)
{
    QString result = word.toLower();
    const auto letter = std::ranges::find_if(result, [](QChar character) { return character.isLetter(); });
    if (letter != result.end())
        *letter = letter->toUpper();
    return result;
}

// Underscores at either end survive: "_last_seen_at_" becomes "_lastSeenAt_". A key with fewer
// than two words, such as "_id" or "lastSeenAt", comes back unchanged.
QString camelCase(const QString& key)
{
    const QStringList words = key.split(u'_', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return key;
    QString name = key.left(key.indexOf(words.first())) + words.first();
    for (const QString& word : words.sliced(1))
        name += capitalized(word);
    return name + key.mid(key.lastIndexOf(words.last()) + words.last().size());
}

// Appends to `text` and calls itself for members, handing `inner` down as their margin. With the
// default layout and no margin, {"a":[1]} puts "a" after two spaces, 1 after four, and the closing
// square bracket after two again.
void writeLaidOut(QByteArray& text, const QJsonValue& value, const Layout& layout, const QByteArray& margin)
{
    const QByteArray inner = layout.lines ? margin + layout.indent : margin;
    const auto startItem = [&](bool first) {
        if (layout.lines)
            text += layout.lineBreak + inner;
        else if (!first)
            text += layout.gap;
    };
    const auto close = [&](char bracket) {
        if (layout.lines)
            text += layout.lineBreak + margin;
        text += bracket;
    };
    // toObject() and toArray() give an empty container for a value of another kind, so one test
    // covers both kind and emptiness. Empty containers fall through to compact() and stay on one
    // line as {} or [].
    if (const QJsonObject object = value.toObject(); !object.isEmpty()) {
        text += '{';
        // By code point, where QJsonObject keeps its keys by UTF-16 unit.
        const QStringList keys = Lists::sorted(object.keys(), Strings::plainlyBefore);
        for (qsizetype index = 0; index < keys.size(); ++index) {
            if (index > 0)
                text += ',';
            startItem(index == 0);
            // compact() also quotes and escapes the key.
            text += compact(keys[index]) + layout.colon;
            writeLaidOut(text, object.value(keys[index]), layout, inner);
        }
        close('}');
    } else if (const QJsonArray array = value.toArray(); !array.isEmpty()) {
        text += '[';
        for (qsizetype index = 0; index < array.size(); ++index) {
            if (index > 0)
                text += ',';
            startItem(index == 0);
            writeLaidOut(text, array[index], layout, inner);
        }
        close(']');
    } else {
        text += compact(value);
    }
}

} // namespace

DecodingError::DecodingError(const QString& problem, const QString& path)
    : Failure(sentence(problem, path))
    , problem(problem)
    , path(path)
{
}

std::optional<QJsonValue> parse(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();

    // QJsonDocument takes only objects and arrays at the top.
    const QByteArray bare = text.trimmed();
    if (bare.startsWith('{') || bare.startsWith('['))
        return std::nullopt;
    const QJsonArray wrapped = QJsonDocument::fromJson('[' + bare + ']').array();
    // Exactly one value may come out: "1, 2" wraps to two, and blank text or a syntax error to
    // none.
    return wrapped.size() == 1 ? std::optional(wrapped.first()) : std::nullopt;
}

std::optional<QJsonObject> parseObject(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// Each round parses the text, blanks out the number that stopped the parser, and tries again, to
// learn whether anything else is wrong. "[1e400]" becomes "[0    ]", which reads, so 1e400 is the
// answer. The last of the 64 rounds must be the one that reads, so a text with more than 63 such
// numbers gives nothing.
std::optional<QByteArray> unkeptNumber(const QByteArray& text)
{
    // QJsonDocument stops at the end of a number that it can't hold; a number that is written wrong ends there too.
    static const Regex wellFormed(R"(-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)");
    constexpr int mostTried = 64;
    std::optional<QByteArray> first;
    QByteArray rest = text;
    for (int tried = 0; tried < mostTried; ++tried) {
        QJsonParseError error{};
        QJsonDocument::fromJson(rest, &error);
        if (error.error == QJsonParseError::NoError)
            return first;
        // Another kind of error means the text isn't JSON, even if a number was already noted.
        if (error.error != QJsonParseError::IllegalNumber)
            return std::nullopt;
        const qsizetype end = std::min<qsizetype>(error.offset, rest.size());
        qsizetype begin = end;
        while (begin > 0 && QByteArrayView("+-.eE0123456789").contains(rest[begin - 1]))
            --begin;
        const QByteArray number = rest.sliced(begin, end - begin);
        // Turns away "01" and "1.", and also an empty match, so number.size() - 1 below can't be
        // negative.
        if (!wellFormed.matchesWhole(QString::fromLatin1(number)))
            return std::nullopt;
        if (!first)
            first = number;
        // The same length, so that what QJsonDocument says of the rest stays where it was.
        rest.replace(begin, number.size(), '0' + QByteArray(number.size() - 1, ' '));
    }
    return std::nullopt;
}

// The array's own brackets are cut off again: "x" is written as ["x"] and comes back as "x".
QByteArray compact(const QJsonValue& value)
{
    QJsonArray wrapped;
    wrapped.append(value);
    return QJsonDocument(wrapped).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

QByteArray pretty(const QJsonValue& value)
{
    return laidOut(value, {}) + '\n';
}

QByteArray laidOut(const QJsonValue& value, const Layout& layout, const QByteArray& margin)
{
    QByteArray text;
    writeLaidOut(text, value, layout, margin);
    return text;
}

std::optional<QString> string(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<qint64> integer(const QJsonValue& value)
{
    // toInteger() answers with its argument when the value is no whole 64-bit number.
    const qint64 whole = value.toInteger(0);
    return whole == value.toInteger(1) ? std::optional(whole) : std::nullopt;
}

std::optional<double> number(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<bool> boolean(const QJsonValue& value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

namespace detail {

// Takes the field list as the macros stringify it: "id, default_" gives "id" and "default". The
// order must stay, since the record templates step through these names and the tied fields side by
// side.
QStringList splitNames(const char* list)
{
    QStringList names = QString::fromLatin1(list).remove(u' ').split(u',');
    for (QString& name : names) {
        if (name.endsWith(u'_'))
            name.chop(1);
    }
    return names;
}

// Only the first capital of a run gets an underscore: "lastSeenAt" becomes "last_seen_at", and
// "baseURL" becomes "base_url".
QString keyFor(const QString& field, Style style)
{
    if (style.keys == Style::Keys::asDeclared)
        return field;
    QString key;
    QChar previous;
    for (const QChar character : field) {
        if (character.isUpper() && !previous.isUpper())
            key += u'_';
        key += character.toLower();
        previous = character;
    }
    return key;
}

// Renames this object's own keys only; nested records are renamed when their turn to be decoded
// comes. If two keys turn into the same name, the one inserted later replaces the other.
QJsonObject byFieldName(const QJsonValue& value, Style style)
{
    if (!value.isObject())
        mismatch(value, "an object");
    const QJsonObject object = value.toObject();
    if (style.keys == Style::Keys::asDeclared)
        return object;
    QJsonObject renamed;
    for (auto member = object.begin(); member != object.end(); ++member)
        renamed.insert(camelCase(member.key()), member.value());
    return renamed;
}

// An absent key reaches this as undefined, so it gets the same words as an explicit null.
void mismatch(const QJsonValue& found, const char* wanted)
{
    if (found.isUndefined() || found.isNull())
        throw DecodingError("is missing");
    throw DecodingError("is not " + QString::fromLatin1(wanted));
}

// Builds the path from the inside out: "state" becomes "status.state", then "[2].status.state",
// then "terminals[2].status.state". It starts from the bare problem, because the error's full
// sentence already has the shorter path in it.
void rethrowUnder(const DecodingError& error, const QString& step)
{
    const bool needsDot = !error.path.isEmpty() && !error.path.startsWith(u'[');
    throw DecodingError(error.problem, step + (needsDot ? "." : "") + error.path);
}

QDateTime decodeDate(const QJsonValue& value, Style style)
{
    if (style.dates == Style::Dates::iso)
        return require(Dates::parseISO(value.toString()), value, "a date");
    // A value that isn't text "is not a date"; text that can't be read as one is quoted in the
    // error instead.
    if (style.dates == Style::Dates::internet) {
        const QString text = require(string(value), value, "a date");
        if (const auto date = Dates::parseISO(text, Dates::Zones::internet))
            return *date;
        throw DecodingError("Bad date " + text);
    }
    const double seconds = require(number(value), value, "a date");
    // The shift to 2001 is added here and subtracted in encodeDate(), so the two must change
    // together.
    return style.dates == Style::Dates::secondsSince1970 ? Dates::fromSeconds(seconds)
                                                         : Dates::fromSeconds(seconds + Dates::secondsTo2001);
}

// Both text styles write the same form; they differ only in what decodeDate() accepts.
QJsonValue encodeDate(const QDateTime& date, Style style)
{
    if (style.dates == Style::Dates::iso || style.dates == Style::Dates::internet)
        return Dates::iso(date);
    return Dates::seconds(date) - (style.dates == Style::Dates::secondsSince1970 ? 0 : Dates::secondsTo2001);
}

} // namespace detail
} // namespace lumvane::Json
