/*
 * Turns the rows around a cell into one string and looks for words and links in it. A Passage
 * joins the wrapped rows and keeps, for each UTF-16 unit of its text, the cells it came from, so
 * that a match in the string can be given back as a Span. Finding a whole line needs just the
 * rows, and the check for misleading links works on a Link alone, comparing sites in one normal
 * form.
 */
#include "ui/terminal/TerminalText.h"

#include "base/Regex.h"
#include "ui/terminal/BoxDrawing.h"

namespace lumvane::TerminalText {
namespace {

using terminal::Emulator;
using terminal::LineNumber;
using terminal::Position;

// Links are looked for at every move of the pointer, and one line can be the whole history.
constexpr int wrappedRowsSearched = 32;

// Goes up while the row above runs on into the first one, and down while the last one runs on, at
// most reach rows each way. If 99 and 100 are wrapped and 101 isn't, row 100 gives 99 to 101.
Span wrappedRows(const Emulator& terminal, LineNumber number, LineNumber reach)
{
    LineNumber first = number;
    LineNumber last = number;
    while (number - first < reach && terminal.line(first - 1).wrapped)
        --first;
    while (last - number < reach && terminal.line(last).wrapped)
        ++last;
    return {{first, 0}, {last, terminal.columns()}};
}

// The text of the line around a cell, with the place of each of its UTF-16 units.
class Passage {
public:
    Passage(const Emulator& terminal, Position at)
    {
        const Span rows = wrappedRows(terminal, at.line, wrappedRowsSearched);
        for (LineNumber number = rows.from.line; number <= rows.to.line; ++number) {
            const terminal::Line row = terminal.line(number);
            // A wrapped row ends at its own size, so that no filler spaces split a word. The last
            // one is read to the full width, so that a cell past the text has a unit too.
            for (int column = 0; column < (row.wrapped ? row.size() : terminal.columns()); ++column)
                append(row, {number, column}, at);
        }
    }

    Span span(qsizetype from, qsizetype to) const { return {m_units[from].cells.from, m_units[to - 1].cells.to}; }
    QString textOf(const Span& span) const
    {
        const auto within = [&](const Unit& unit) { return unit.cells.from >= span.from && unit.cells.to <= span.to; };
        const auto first = std::ranges::find_if(m_units, within);
        const auto last = std::find_if_not(first, m_units.end(), within);
        return text.mid(first - m_units.begin(), last - first);
    }
    std::uint32_t link(qsizetype index) const { return m_units[index].link; }

    // The stretch around the cell whose units all belong.
    template <class Belongs>
    Span run(Belongs belongs) const
    {
        qsizetype from = pointed;
        qsizetype to = pointed + 1;
        while (from > 0 && belongs(from - 1))
            --from;
        while (to < text.size() && belongs(to))
            ++to;
        return span(from, to);
    }

    QString text;
    qsizetype pointed = 0;

private:
    struct Unit {
        Span cells;
        std::uint32_t link = 0;
    };

    void append(const terminal::Line& row, Position place, Position at)
    {
        const terminal::Cell cell = row.at(place.column);
        if (cell.width == 0)
            return;
        // The last cell at or before the pointed one wins, so the second half of a wide character
        // leads to its first. Cells have to come in order, and the index is taken before the text
        // grows.
        if (place <= at)
            pointed = text.size();
        text += cell.isSpace() ? QString(' ') : QString::fromStdU32String(row.characters(place.column));
        // A character of two UTF-16 units gets two equal entries, which keeps text and m_units at
        // one length.
        m_units.resize(text.size(), {{place, {place.line, place.column + int(cell.width)}}, cell.style.link});
    }

    std::vector<Unit> m_units;
};

bool isInWord(QChar character)
{
    // Slashes, dots, colons and hyphens stay in a word, but '=' ends it: in --file=/tmp/x, the
    // path is a word of its own.
    return !character.isSpace() && !BoxDrawing::covers(character.unicode())
        && !QStringView(u"\"'`()[]{}<>|,;=‘’“”").contains(character);
}

// Leaves out the punctuation of the sentence around an address.
QString withoutTrailer(QString address)
{
    const auto closesSentenceBracket = [&](QChar opening, QChar closing) {
        return address.endsWith(closing) && address.count(closing) > address.count(opening);
    };
    // A closing bracket goes only if it has no partner: "a_(b))." loses the full stop and one
    // bracket and becomes "a_(b)".
    while (QStringView(u".,;:!?'*").contains(address.back()) || closesSentenceBracket('(', ')')
           || closesSentenceBracket('[', ']'))
        address.chop(1);
    return address;
}

std::optional<Link> webLink(const Span& span, const QString& address, const QString& text)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "http" && url.scheme() != "https"))
        return std::nullopt;
    return Link{span, url, text};
}

// "www." leads to the same site almost everywhere, and asking about it would teach people to ignore the question.
QString siteOf(const QUrl& address)
{
    QString host = address.host(QUrl::FullyEncoded).toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host.startsWith("www.") ? host.mid(4) : host;
}

// The host as written, for an address that QUrl can't read: its text may still name a site, with a stray character.
QString writtenSite(const QString& written)
{
    const qsizetype scheme = written.indexOf("://");
    QString host = scheme < 0 ? written : written.mid(scheme + 3);
    // Drops a user name before '@' and a port after ':'. Without an '@', lastIndexOf gives -1 and
    // the text is kept from its start.
    host = host.mid(host.lastIndexOf(u'@') + 1).section(u':', 0, 0).toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host.startsWith("www.") ? host.mid(4) : host;
}

} // namespace

Span word(const Emulator& terminal, Position at)
{
    const Passage passage(terminal, at);
    // On a character outside words, such as a space or '=', the result is the run of that same
    // character.
    const QChar pointed = passage.text[passage.pointed];
    return passage.run([&](qsizetype index) {
        return isInWord(pointed) ? isInWord(passage.text[index]) : passage.text[index] == pointed;
    });
}

Span line(const Emulator& terminal, Position at)
{
    return wrappedRows(terminal, at.line, std::numeric_limits<LineNumber>::max());
}

std::optional<Link> link(const Emulator& terminal, Position at)
{
    const Passage passage(terminal, at);
    // Id 0 means no mark. A mark decides the matter: if its address isn't a web one, the text
    // isn't searched for a written address.
    if (const std::uint32_t id = passage.link(passage.pointed)) {
        const Span span = passage.run([&](qsizetype index) { return passage.link(index) == id; });
        return webLink(span, QString::fromUtf8(terminal.link(id)), passage.textOf(span).trimmed());
    }

    static const Regex written(R"(\bhttps?://[^\s<>"`\x{2500}-\x{259F}]+)", Regex::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& match : written.globalMatch(passage.text)) {
        const QString address = withoutTrailer(match.captured());
        // Taken after trimming, so the full stop behind an address isn't part of the link.
        const qsizetype end = match.capturedStart() + address.size();
        if (passage.pointed >= match.capturedStart() && passage.pointed < end)
            return webLink(passage.span(match.capturedStart(), end), address, address);
    }
    return std::nullopt;
}

bool misleads(const Link& link)
{
    // Any scheme, since "ftp://bank.example" reads as that bank as well, and a bare "www." name.
    static const Regex shown(R"((?:\b[a-z][a-z0-9+.-]*://|\bwww\.)[^\s<>"`/?#\\]+)", Regex::CaseInsensitiveOption);
    const QString site = siteOf(link.address);
    for (const QRegularExpressionMatch& match : shown.globalMatch(link.text)) {
        const QString written = match.captured();
        const QUrl address(written.contains("://") ? written : "http://" + written);
        const QString read = siteOf(address);
        // One address on another site is enough, and one from which no host can be read is passed
        // over. Text without an address gives false.
        if (const QString other = read.isEmpty() ? writtenSite(written) : read; !other.isEmpty() && other != site)
            return true;
    }
    return false;
}

} // namespace lumvane::TerminalText
