#include "core/conversation/MarkdownCost.h"

#include <QList>

#include <algorithm>

namespace lumvane::MarkdownCost {
namespace {

constexpr qsizetype deepestNesting = 200;

// Rough nanoseconds, measured with cmark-gfm 0.29.0.gfm.6.
constexpr double allowance = 2e8;
constexpr double allowancePerByte = 2'000;
constexpr double perScannedByte = 1;
constexpr double perAddressByte = 4;
constexpr double perHeaderByte = 100;
constexpr double perCell = 1'000;

// At most how many quotes and list items are open after the line's own markers; 0 when it has none.
qsizetype nesting(QByteArrayView line)
{
    const auto isBlank = [](char each) { return each == ' ' || each == '\t'; };
    qsizetype markers = 0;
    qsizetype blanks = 0;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const char each = line[at];
        if (isBlank(each))
            blanks += each == '\t' ? 4 : 1;
        else if (each == '>'
                 || (QByteArrayView("-+*.)").contains(each) && at + 1 < line.size() && isBlank(line[at + 1])))
            ++markers;
        else if (each < '0' || each > '9')
            break;
    }
    return markers == 0 ? 0 : std::max(markers, blanks / 2);
}

bool mayUnderlineHeader(const QByteArray& line)
{
    return line.contains('-') && (line.contains('|') || line.contains(':'))
        && std::ranges::all_of(line, [](char each) { return QByteArrayView("|:-> \t").contains(each); });
}

// The lines since the last blank one.
class Paragraph {
public:
    // What the line adds to the work.
    double add(const QByteArray& line)
    {
        const auto length = double(line.size());
        const auto count = [&](QByteArrayView text) { return double(line.count(text)); };
        m_length += length;
        m_openers += count("<?") + count("<!") + count("![");

        // An opener that is never closed searches to the end, and each of these rescans those before it.
        const double repeated = count("|") + count(")");
        double cost = (m_openers * length + 2 * repeated * repeated) * perScannedByte;
        cost += count("www.") * length * perAddressByte;
        if (mayUnderlineHeader(line)) {
            cost += m_length * perHeaderByte;
            m_columns = std::max(m_columns, count("|"));
        }
        return cost + m_columns * perCell; // a short row is filled up with cells
    }

private:
    double m_length = 0;
    double m_openers = 0;
    double m_columns = 0;
};

} // namespace

bool affordable(const QByteArray& source)
{
    double cost = 0;
    qsizetype longestDefinition = 0;
    Paragraph paragraph;
    for (const QByteArray& line : QByteArray(source).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        if (nesting(line) > deepestNesting)
            return false;
        if (line.trimmed().isEmpty())
            paragraph = {};
        cost += paragraph.add(line);
        if (line.contains("]:"))
            longestDefinition = std::max(longestDefinition, line.size());
    }
    // Every reference gets its own copy of the address.
    cost += double(source.count('[')) * double(longestDefinition) * perAddressByte;
    return cost <= allowance + double(source.size()) * allowancePerByte;
}

} // namespace lumvane::MarkdownCost
