/*
 * Turns loose text into rows of named cells, and single cells into amounts or dates. table() tries
 * JSON first and then separated lines, while listed() reads bullet lines; both leave cells as
 * text. Callers pass those cells to number() and date() to learn what they hold. Text that doesn't
 * fit gives no rows or no value, never an exception of its own. The date formats are kept per
 * thread, so date() may run on several threads at once.
 */
#include "core/charts/ChartData.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "core/charts/ChartsLog.h"

#include <unicode/udat.h>

#include <vector>

namespace lumvane::ChartData {
namespace {

// Booleans become "1" and "0" so that number() can read them. Null becomes an empty cell, and
// numbers, lists and objects become their JSON text.
QString cellText(const QJsonValue& value)
{
    if (value.isString() || value.isNull())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? "1" : "0";
    return QString::fromUtf8(Json::compact(value));
}

Rows jsonRows(const QJsonValue& document)
{
    if (const auto objects = JsonLists::objects(document))
        return rows(*objects);
    // A list may be wrapped in an object: {"count": 2, "items": [{...}, {...}]} gives the rows of
    // "items". The first member that is a list of objects wins; a document that is no object has
    // no members and gives no rows.
    for (const QJsonObject members = document.toObject(); const QJsonValue member : members) {
        if (const auto objects = JsonLists::objects(member))
            return rows(*objects);
    }
    return {};
}

QStringList split(QStringView line, QChar separator)
{
    // Starting with one empty cell keeps last() valid and gives even an empty line one cell.
    // Quotes are dropped, and a separator between them is text: "a, b",3 gives the cells a, b and
    // 3. A quote left open ends with its line.
    QStringList cells{QString()};
    bool quoted = false;
    for (const QChar character : line) {
        if (character == u'"')
            quoted = !quoted;
        else if (character == separator && !quoted)
            cells.append(QString());
        else
            cells.last().append(character);
    }
    return Lists::mapped(cells, [](const QString& cell) { return cell.trimmed(); });
}

// Pipes and blanks at either end; a row that begins or ends with empty cells thus loses them.
QStringView withoutOuterPipes(QStringView line)
{
    const auto isOuter = [](QChar character) { return character == u'|' || character == u' '; };
    while (!line.isEmpty() && isOuter(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isOuter(line.back()))
        line.chop(1);
    return line;
}

// Finds the line under a Markdown header, such as |---|:-:|, which holds no data. An empty cell
// doesn't match, so a row that has one is kept.
bool isRule(const QStringList& cells)
{
    static const Regex rule("[-:+ ]+");
    return std::ranges::all_of(cells, [](const QString& cell) { return rule.matchesWhole(cell); });
}

QList<QStringList> tableCells(const QString& text)
{
    const QStringList lines = Lines::split(text);
    // The first separator found in at least two lines decides for the whole text. Commas come last
    // because cells of the other two kinds of table often contain them.
    for (const QChar separator : {u'|', u'\t', u','}) {
        const QStringList separated = lines.filter(QString(separator));
        if (separated.size() < 2)
            continue;
        QList<QStringList> table;
        // Lines without a pipe or tab are taken for prose around the table and left out. With
        // commas every line stays, and table() later skips those whose cell count is wrong.
        for (const QString& line : separator == u',' ? lines : separated) {
            const QStringList cells = split(separator == u'|' ? withoutOuterPipes(line) : line, separator);
            if (!isRule(cells))
                table.append(cells);
        }
        return table;
    }
    return {};
}

// Only numbers of the size of present-day timestamps count: 1700000000 is read as seconds and
// 1700000000000 as milliseconds, both the same moment in November 2023. Smaller amounts such as
// 250000 stay plain numbers.
std::optional<QDateTime> unixTime(double value)
{
    if (value >= 1e9 && value < 1e10)
        return Dates::fromSeconds(value);
    if (value >= 1e12 && value < 1e13)
        return Dates::fromMilliseconds(value);
    return std::nullopt;
}

// The eight forms that a date is tried in, read strictly, as the locale en_US_POSIX reads them, in the user's time
// zone; a date alone is the start of its day. ICU's formats cost more to make than to use, and are not for two threads
// at once: each thread makes its own.
class DateForms {
public:
    DateForms()
    {
        static constexpr std::u16string_view patterns[] = {
            u"yyyy-MM-dd", u"yyyy-MM-dd HH:mm:ss", u"yyyy-MM-dd HH:mm", u"yyyy-MM-dd'T'HH:mm:ss", u"yyyy-MM-dd'T'HH:mm",
            u"yyyy-MM",    u"d MMM yyyy",          u"MMM d, yyyy",
        };
        for (const std::u16string_view pattern : patterns) {
            UErrorCode status = U_ZERO_ERROR;
            UDateFormat* form = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US_POSIX", nullptr, 0, pattern.data(),
                                          int32_t(pattern.size()), &status);
            if (U_FAILURE(status)) {
                udat_close(form);
                continue;
            }
            // A lenient form would roll impossible dates over, reading month 13 as January of the
            // next year.
            udat_setLenient(form, false);
            m_forms.push_back(form);
        }
    }
    ~DateForms()
    {
        for (UDateFormat* form : m_forms)
            udat_close(form);
    }
    Q_DISABLE_COPY_MOVE(DateForms)

    // The first form that reads the whole text.
    std::optional<QDateTime> read(const QString& text) const
    {
        const auto* characters = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = int32_t(text.size());
        for (UDateFormat* form : m_forms) {
            int32_t end = 0;
            UErrorCode status = U_ZERO_ERROR;
            const UDate date = udat_parse(form, characters, length, &end, &status);
            // A form may succeed on the start of the text alone: yyyy-MM-dd reads "2024-05-01
            // 10:30" up to the blank. Without the check of the end, the time would be lost.
            if (U_SUCCESS(status) && end == length)
                return Dates::fromMilliseconds(date);
        }
        return std::nullopt;
    }

private:
    std::vector<UDateFormat*> m_forms;
};

} // namespace

Rows rows(const QList<QJsonObject>& objects)
{
    return Lists::mapped(objects, [](const QJsonObject& object) {
        Row row;
        for (auto member = object.begin(); member != object.end(); ++member)
            row.insert(member.key(), cellText(member.value()));
        return row;
    });
}

Rows table(const QString& text)
{
    // Text that parses as JSON is settled here, even when it gives no rows; it isn't tried as a
    // separated table.
    if (const auto document = Json::parse(text.toUtf8()))
        return jsonRows(*document);

    auto lines = tableCells(text);
    if (lines.isEmpty())
        return {};
    QStringList header = lines.takeFirst();
    // Rows are maps by column name, so a second column of the same name would overwrite the first.
    if (header.removeDuplicates() > 0) {
        qCDebug(chartsLog) << "Chart table: refused a table whose header names a column twice";
        return {};
    }
    Rows result;
    qsizetype skipped = 0;
    for (const QStringList& cells : std::as_const(lines)) {
        // With a cell too many or too few, there is no telling which column each belongs to.
        if (cells.size() != header.size()) {
            ++skipped;
            continue;
        }
        Row& row = result.emplaceBack();
        for (qsizetype column = 0; column < cells.size(); ++column)
            row.insert(header.at(column), cells.at(column));
    }
    if (skipped > 0)
        qCDebug(chartsLog) << "Chart table: skipped" << skipped << "rows whose cells don't match the header";
    return result;
}

Rows listed(const QString& text)
{
    Rows result;
    for (const QString& line : text.split(u'\n')) {
        // The last colon splits the line, so a label may contain others: "- Q1: north: 12" gives x
        // "Q1: north" and y "12". As the line begins with "- ", the colon is at position 2 or
        // later and the label can be sliced.
        const qsizetype colon = line.lastIndexOf(": ");
        if (!line.startsWith("- ") || colon < 0)
            continue;
        if (const QString value = line.sliced(colon + 2); number(value))
            result.append({{"x", line.first(colon).sliced(2)}, {"y", value}});
    }
    return result;
}

std::optional<double> number(const QString& text)
{
    // The end may be followed by one line break of any kind.
    // Blanks are tabs, line breaks but the vertical tab and the next-line character, and separators.
    static const Regex amount(R"(\A([-−]?)[\t\n\f\r\p{Z}]*+[$€£¥]?[\t\n\f\r\p{Z}]*+)"
                              R"(([-−]?\d[\d,]*+(?:\.\d++)?(?:[eE][-+]?\d++)?|\.\d++)[\t\n\f\r\p{Z}]*+)"
                              R"((?:%|[A-Za-zµ/]{1,8})?(?:\r\n|[\n\x0B\x0C\r\x{85}\x{2028}\x{2029}])?\z)");
    // Group 1 is a sign before the currency, group 2 the digits with a sign of their own:
    // "-$1,234.5" and "$-1,234.5" both give -1234.5. A percent sign or unit is dropped without
    // scaling, so "12%" is 12.
    const auto found = amount.match(text);
    bool readable = false;
    const double value = found.captured(2).remove(u',').replace(u'−', u'-').toDouble(&readable);
    // Covers text that doesn't match, whose empty capture is no number, and amounts too large for
    // a double, such as 1e999.
    if (!readable)
        return std::nullopt;
    return found.capturedLength(1) > 0 ? -value : value;
}

std::optional<QDateTime> date(const QString& text)
{
    constexpr qsizetype shortest = 7;
    if (text.size() < shortest)
        return std::nullopt;
    // toDouble() would overlook blanks around the number.
    bool isNumber = !text.front().isSpace() && !text.back().isSpace();
    // A plain number is either a timestamp or no date at all; it never reaches the forms below.
    if (const double value = isNumber ? text.toDouble(&isNumber) : 0; isNumber)
        return unixTime(value);
    // Spares ordinary words the eight attempts below. A date that begins with its month has to
    // contain a comma, as in "May 5, 2024".
    if (!text.front().isNumber() && !text.contains(u','))
        return std::nullopt;
    thread_local const DateForms forms;
    const auto local = forms.read(text);
    return local ? local : Dates::parseISO(text);
}

} // namespace lumvane::ChartData
