/*
 * Lays out and paints styled text with QTextLayout, and handles its selection, links, marks and
 * gutter. New content goes through take(), which either marks it or cuts it to a head, and
 * changed() then drops the cached layout. Layout is lazy: sizes, painting and hit tests ask
 * linesAt(), which breaks the lines again only when the width or the theme's colours call for it.
 * Selections count in units of the shown text, and the pieces of m_head tie places there to places
 * in the source.
 */
#include "ui/kit/Text.h"

#include "base/Format.h"
#include "base/Marks.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/EqualDigits.h"
#include "ui/kit/Gutter.h"
#include "ui/kit/Shortcuts.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QtMath>

namespace lumvane {
namespace {

// Marks a run whose strike line Text draws itself.
constexpr int struckOwnLine = QTextFormat::UserProperty;

// Stands for no limit on the width when the natural size is measured.
constexpr int unbounded = 1'000'000;
// Room for a letter and an ellipsis.
constexpr int narrowest = 18;
// laidOutText() must end with this: formats() and isOnCopyAll() find it by its length, counted
// back from the end.
const QString copyAll = "Copy all";
constexpr int narrowestCut = 240;

int offset(qsizetype units)
{
    return static_cast<int>(units);
}

} // namespace

Text::Text(const Value<QString>& text, TextStyle style)
    : Text(style)
{
    follow(text, &Text::setText);
}

Text::Text(TextStyle style)
    : m_style(style)
{
}

Text& Text::fontSize(double points)
{
    m_style.size = points;
    return changed();
}

// A weight that is set again unchanged keeps the cached layout.
Text& Text::weight(const Value<QFont::Weight>& weight)
{
    return follow(weight, [](Text* text, QFont::Weight now) {
        if (std::exchange(text->m_style.weight, now) != now)
            text->changed();
    });
}

Text& Text::face(TextStyle::Face face)
{
    m_style.face = face;
    return changed();
}

Text& Text::kerning(double points)
{
    m_kerning = points;
    return changed();
}

Text& Text::strikeLine(Color color, double opacity)
{
    m_strikeLine = {color, opacity};
    return changed();
}

Text& Text::equalDigits()
{
    m_equalDigits = true;
    return changed();
}

Text& Text::lineSpacing(int points)
{
    m_lineSpacing = points;
    return changed();
}

Text& Text::cutFirst(const Value<QString>& part)
{
    return follow(part, [](Text* text, const QString& now) {
        text->m_cutFirst = now;
        text->changed();
    });
}

Text& Text::lines(const Value<int>& most, Qt::TextElideMode elide)
{
    m_elide = elide;
    return follow(most, [](Text* text, int now) {
        text->m_mostLines = now;
        text->changed();
    });
}

Text& Text::keepLines(int count)
{
    m_keptLines = count;
    return changed();
}

Text& Text::align(Qt::Alignment alignment)
{
    m_alignment = alignment;
    return changed();
}

Text& Text::selectable()
{
    m_selectable = true;
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    return *this;
}

Text& Text::literal()
{
    m_literal = Literal::lines;
    // The spans are taken out of m_spans first, as setSpans() returns early for runs equal to
    // those it has and the text would stay unmarked.
    if (m_spans.isEmpty())
        take(m_text, m_text.size());
    else
        setSpans(std::exchange(m_spans, {}));
    return *this;
}

Text& Text::literalLine()
{
    m_literal = Literal::line;
    take(m_text, m_text.size());
    return *this;
}

Text& Text::literalFields(const Value<QStringList>& fields)
{
    m_literal = Literal::fields;
    return follow(fields, &Text::takeFields);
}

// Both the fields and the joined text are compared, as a field may hold a line feed itself: "a\nb"
// alone and "a" with "b" join to the same text but are marked differently. m_fields has to be set
// before take(), since markLiterally() reads the fields from there.
void Text::takeFields(const QStringList& fields)
{
    const QString text = fields.join(u'\n');
    if (fields == m_fields && text == m_text)
        return;
    m_fields = fields;
    take(text, text.size());
}

// Passes m_total on rather than the size of m_text, so that a text of which only the start is held
// still counts as longer than that.
Text& Text::byWord(const Value<bool>& on)
{
    return follow(on, [](Text* text, bool now) {
        if (std::exchange(text->m_byWord, now) != now && text->m_literal != Literal::no)
            text->take(text->m_text, text->m_total);
    });
}

Text& Text::spans(const Value<QList<Span>>& spans)
{
    return follow(spans, &Text::setSpans);
}

Text& Text::onLink(std::function<void(const QString&)> open)
{
    m_openLink = std::move(open);
    // Without tracking, Qt sends moves only while a button is down, and the cursor wouldn't change
    // over a link.
    setMouseTracking(true);
    return *this;
}

// Gives the whole source, also when m_text is only its start. That happens only with spans: a
// single one is returned as it is, while several are joined at the first call and kept in m_whole
// until take() resets it.
QString Text::text() const
{
    if (!m_startOnly)
        return m_text;
    if (m_spans.size() == 1)
        return m_spans.first().text;
    if (!m_whole) {
        m_whole.emplace();
        for (const Span& span : m_spans)
            *m_whole += span.text;
    }
    return *m_whole;
}

// Where text was cut off or marks were added, the label is what is shown, with the marks and the
// note on what is missing. Text merely elided to fit its lines keeps its full wording here.
QString Text::label() const
{
    return isCut() || m_marks > 0 ? shownText() : m_text;
}

// An equal m_text proves nothing while it is only the start of a longer text, so that case is
// always taken anew.
void Text::setText(const QString& text)
{
    if (text == m_text && !m_startOnly)
        return;
    take(text, text.size());
}

void Text::setSpans(const QList<Span>& spans)
{
    if (spans == m_spans)
        return;
    m_spans = spans;
    // Only as much of the runs as a head can hold is joined: those of a long message come to megabytes.
    QString start;
    // Every run counts towards the total, but joining stops one unit past the window. With a
    // window of 10 and runs of 6, 8 and 5 units, `start` gets 6 + 5 = 11 units and the total is
    // 19.
    qsizetype total = 0;
    for (const Span& span : spans) {
        total += span.text.size();
        if (start.size() <= headWindow())
            start += QStringView(span.text).first(std::min(span.text.size(), headWindow() + 1 - start.size()));
    }
    take(start, total);
}

// Takes in new content: `start` is the text or as much of it as was joined, `total` the length of
// all of it. Literal text up to mostWhole is marked and shown whole; anything else is cut to a
// head without marks.
void Text::take(const QString& start, qsizetype total)
{
    // A selection survives text that only grows, such as an answer that streams in.
    if (!start.startsWith(m_text))
        m_anchor = m_cursor = 0;
    m_text = start;
    m_total = total;
    m_whole.reset();
    m_startOnly = total > start.size();
    if (m_literal != Literal::no && total <= mostWhole) {
        markLiterally(start);
    } else {
        m_head = Strings::head(start, mostShown, mostShown, widestLine);
        // The head counts what it left out of `start`; what was never joined comes on top, as 19 -
        // 11 = 8 units.
        m_head.left += total - start.size();
        // Cleared because an earlier text may have been marked: its gutter and row breaks would
        // otherwise stay with this one.
        m_marks = 0;
        m_lineCount = 0;
        m_breaks.clear();
    }
    setMouseTracking(m_openLink || isCut());
    changed();
}

// Fills m_head with the marked text and the pieces that tell which stretch of the source each
// unmarked run shows. Then it counts the source's lines and notes where rows begin that aren't
// lines of their own, both for the gutter.
void Text::markLiterally(const QString& text)
{
    Marks::Marked marked;
    const bool words = m_byWord || m_literal != Literal::lines;
    if (m_literal != Literal::fields) {
        marked = Marks::marked(
            text, {.oneLine = m_literal == Literal::line, .imitations = true, .words = words, .widest = widestPiece});
    } else {
        // Each field is marked as a line of its own; the line feeds between them are the text's own.
        qsizetype from = 0;
        // `from` is where the field starts in the joined source. For "ab" and "cd" it is 0 and
        // then 3, and the piece for the line feed covers source unit 2. An empty first field still
        // moves it to 1, so the second gets its line feed.
        for (const QString& field : std::as_const(m_fields)) {
            if (from > 0) {
                marked.pieces.append({from - 1, 1, marked.text.size()});
                marked.text += u'\n';
            }
            const Marks::Marked one =
                Marks::marked(field, {.oneLine = true, .imitations = true, .words = true, .widest = widestPiece});
            // The pieces come relative to their field. They have to be shifted before the field's
            // text is appended, while marked.text.size() is still the place where it will start.
            for (const Strings::Head::Piece& piece : one.pieces)
                marked.pieces.append({piece.from + from, piece.length, piece.at + marked.text.size()});
            marked.text += one.text;
            marked.tally += one.tally;
            marked.broken = marked.broken || one.broken;
            from += field.size() + 1;
        }
    }
    // A line feed within a run of the text ends a line; one between two runs begins a row that a long line was
    // broken onto.
    m_lineCount = 1;
    m_breaks.clear();
    // For a text "abc\ndef" with pieces at 0 and 4, each 3 long, the line feed at 3 lies in
    // neither: m_breaks gets 4 and the count stays 1. Within a piece it would have raised the
    // count to 2.
    qsizetype end = 0;
    const auto breaksUpTo = [&](qsizetype to) {
        for (qsizetype at = end; at < to; ++at) {
            if (marked.text[at] == u'\n')
                m_breaks.append(at + 1);
        }
    };
    for (const Strings::Head::Piece& piece : std::as_const(marked.pieces)) {
        breaksUpTo(piece.at);
        m_lineCount += QStringView(marked.text).sliced(piece.at, piece.length).count(u'\n');
        end = piece.at + piece.length;
    }
    breaksUpTo(marked.text.size());
    // Text and pieces are moved away here, so the counting above has to be finished. Nothing is
    // left out of a marked text, hence the 0.
    m_head = {std::move(marked.text), std::move(marked.pieces), 0};
    m_marks = marked.tally.total();
    m_broken = marked.broken;
}

// Setters that affect the layout end here. Without the resets linesAt() would hand out the old
// lines, as the width alone doesn't tell that the text or style is new. updateGeometry() has the
// parent's layout ask for the size again.
Text& Text::changed()
{
    m_lines.reset();
    m_naturalSize.reset();
    updateGeometry();
    update();
    return *this;
}

QFont Text::shownFont() const
{
    QFont font = m_style.font();
    if (m_kerning != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_kerning);
    return font;
}

QString Text::laidOutText() const
{
    if (!isCut())
        return m_head.text;
    return m_head.text + "\n" + Format::plural(m_head.left, "more character") + " not shown · " + copyAll;
}

// Walks spans and pieces side by side, both in the order of the source. `start` and `end` bound
// the current span there, and each overlap with a piece becomes a range at the place where the
// piece is shown. Marks and the note at the end get ranges of their own.
QList<QTextLayout::FormatRange> Text::formats() const
{
    QList<QTextLayout::FormatRange> ranges;
    qsizetype start = 0;
    // The pieces of the head that the spans have not yet passed: what lies beyond the last is not laid out.
    auto pending = m_head.pieces.cbegin();
    for (const Span& span : m_spans) {
        if (pending == m_head.pieces.cend())
            break;
        QTextCharFormat format;
        if (span.code) {
            format.setFont(Theme::mono(m_style.size - 1, m_style.weight));
            format.setBackground(Theme::chatSoft.resolved());
        }
        if (span.bold)
            format.setFontWeight(QFont::DemiBold);
        format.setFontItalic(span.italic);
        // Qt's own strike-out can't have the colour and opacity of m_strikeLine. Such a run only
        // gets a property, by which paintStrikeLines() finds it.
        format.setFontStrikeOut(span.struck && !m_strikeLine);
        if (span.struck && m_strikeLine)
            format.setProperty(struckOwnLine, true);
        if (span.color || !span.link.isEmpty())
            format.setForeground(span.color.value_or(Theme::sky).resolved());
        // Only what the head holds of the span is laid out.
        const qsizetype end = start + span.text.size();
        // A span over source units 5 to 12 and a piece from 8, 10 long and shown at 11, overlap
        // from 8 to 12: the range starts at 11 and is 4 long.
        for (auto piece = pending; piece != m_head.pieces.cend() && piece->from < end; ++piece) {
            const qsizetype from = std::max(start, piece->from);
            const qsizetype to = std::min(end, piece->from + piece->length);
            if (from < to)
                ranges.append({offset(piece->at + from - piece->from), offset(to - from), format});
        }
        // Passes the pieces that end within this span. One that reaches beyond it stays for the
        // next span.
        while (pending != m_head.pieces.cend() && pending->from + pending->length <= end)
            ++pending;
        start = end;
    }
    if (m_marks > 0) {
        QTextCharFormat mark;
        mark.setForeground(Theme::gold.resolved());
        mark.setFontWeight(QFont::DemiBold);
        // What lies between the runs of the text is a mark, after the break of a long line if there is one.
        const auto add = [&](qsizetype from, qsizetype to) {
            // U+2066 and U+2069 are Unicode's isolates, which only steer direction. They are
            // trimmed from both ends, and a stretch of nothing else gets no range.
            const auto isolate = [](QChar unit) { return unit == QChar(0x2066) || unit == QChar(0x2069); };
            while (from < to && (isolate(m_head.text[from]) || m_head.text[from] == u'\n'))
                ++from;
            while (from < to && isolate(m_head.text[to - 1]))
                --to;
            if (from < to)
                ranges.append({offset(from), offset(to - from), mark});
        };
        qsizetype end = 0;
        for (const Strings::Head::Piece& piece : m_head.pieces) {
            add(end, piece.at);
            end = piece.at + piece.length;
        }
        add(end, m_head.text.size());
    }
    if (isCut()) {
        // The line feed before the note sits at m_head.text.size(), so the note starts one
        // further: after a head of 100 units, at 101.
        const int marker = offset(m_head.text.size() + 1);
        const int link = offset(laidOutText().size() - copyAll.size());
        QTextCharFormat muted, sky;
        muted.setForeground(Theme::muted.resolved());
        sky.setForeground(Theme::sky.resolved());
        ranges.append({marker, link - marker, muted});
        ranges.append({link, offset(copyAll.size()), sky});
    }
    if (m_equalDigits)
        ranges += EqualDigits::formats(laidOutText(), shownFont());
    return ranges;
}

// Lays `text` out at `width` with the gutter to its left. The caller elides: this stops one line
// past m_mostLines and leaves the result that long.
std::unique_ptr<Text::Lines> Text::breakLines(const QString& text, int width) const
{
    auto lines = std::make_unique<Lines>();
    lines->width = width;
    lines->dark = isColored() && Theme::isDark();

    QTextOption option(m_alignment);
    // Qt would otherwise take the direction from the letters of the text.
    if (m_literal != Literal::no)
        option.setTextDirection(Qt::LeftToRight);
    // Looking for a blank to break at takes Qt a time that grows with the square of a line's length.
    option.setWrapMode(m_literal != Literal::no && m_broken ? QTextOption::WrapAnywhere
                                                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(m_style.size * 2.4);
    QTextLayout& layout = lines->layout;
    layout.setText(text);
    layout.setFont(shownFont());
    layout.setTextOption(option);
    layout.setFormats(formats());
    layout.setCacheEnabled(true);

    int y = 0;
    double widest = 0;
    const int left = gutterWidth();
    layout.beginLayout();
    // One line beyond the limit tells that the text has to be cut.
    while (m_mostLines == 0 || layout.lineCount() <= m_mostLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A width smaller than the gutter would give a line no room or less, so it gets at least
        // 1.
        line.setLineWidth(std::max(width - left, 1));
        line.setPosition(QPointF(left, y));
        y += qRound(line.height()) + m_lineSpacing;
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    const int lineHeight =
        layout.lineCount() > 0 ? qRound(layout.lineAt(0).height()) : qCeil(QFontMetricsF(shownFont()).height());
    for (int line = layout.lineCount(); line < m_keptLines; ++line)
        y += lineHeight + m_lineSpacing;
    lines->size = {qCeil(widest) + left, y - m_lineSpacing};
    return lines;
}

// Keeps the lines of one width at a time, so asking for widths in turn breaks them anew each time.
// At the natural width it falls back to the unbounded lines, which naturalSize() has already made;
// other alignments can't, as they would place the text within that huge width.
const Text::Lines& Text::linesAt(int width) const
{
    // The right bearing of the last glyph must not wrap a text that was given its natural width.
    if (m_naturalSize && width == m_naturalSize->width() && m_alignment == Qt::AlignLeft)
        width = unbounded;
    if (m_lines && m_lines->width == width && (!isColored() || m_lines->dark == Theme::isDark()))
        return *m_lines;

    // QTextLayout starts a new line at a line separator, not at a line feed. Both replacements are
    // one unit for one, so the positions in formats() and m_breaks still hold.
    const QString text = laidOutText().replace('\n', QChar::LineSeparator).replace('\r', QChar(0x200B));
    m_lines = breakLines(text, width);
    if (m_mostLines == 0 || m_lines->layout.lineCount() <= m_mostLines)
        return *m_lines;

    // Everything from the start of the last allowed line on becomes one line, its breaks turned
    // into blanks, for cut() to shorten.
    const int lastStart = m_lines->layout.lineAt(m_mostLines - 1).textStart();
    const QString rest = text.mid(lastStart).replace(QChar::LineSeparator, ' ');
    // The room shrinks by 9 a round: for a width of 200 it is 199, 190, 181 and so on. The lower
    // bound ends the loop even if the text never fits.
    const QFontMetricsF metrics(shownFont());
    // Styled runs are wider than the metrics say, so cut until it fits.
    for (int room = width - 1; m_lines->layout.lineCount() > m_mostLines && room > -narrowest; room -= narrowest / 2)
        m_lines = breakLines(text.left(lastStart) + cut(rest, metrics, room), width);
    m_lines->elided = true;
    return *m_lines;
}

// Shortens `rest` to about `room`. If m_cutFirst occurs in it, that part alone is cut and the
// words round it stay whole; otherwise, or if too little of the part would be left, all of `rest`
// is elided by m_elide.
QString Text::cut(const QString& rest, const QFontMetricsF& metrics, int room) const
{
    // A part cut so short that little of it is left reads worse than the whole cut at its end.
    constexpr qsizetype fewest = 9;
    const qsizetype at = m_cutFirst.isEmpty() ? -1 : rest.indexOf(m_cutFirst);
    if (at < 0)
        return metrics.elidedText(rest, m_elide, std::max(room, 0));
    // What the words round the part leave for it: with room for 200, a rest 260 wide and a part
    // 100 wide, 200 - (260 - 100) = 40.
    const double partRoom = room - (metrics.horizontalAdvance(rest) - metrics.horizontalAdvance(m_cutFirst));
    // A path keeps its last folder whole where it can, and loses what lies before.
    const qsizetype slash = m_cutFirst.lastIndexOf(u'/', -2);
    // The search starts at the last unit but one, so a closing slash stays with its folder:
    // "/home/ab/cd/" splits into "/home/ab" and "/cd/". Without an inner slash the tail is empty,
    // and the part is cut as a whole below.
    const QString tail = slash > 0 ? m_cutFirst.mid(slash) : QString();
    const QString head =
        metrics.elidedText(m_cutFirst.left(slash), Qt::ElideMiddle, partRoom - metrics.horizontalAdvance(tail));
    QString part = !tail.isEmpty() && !head.isEmpty() ? head + tail : QString();
    if (part.isEmpty())
        part = metrics.elidedText(m_cutFirst, Qt::ElideMiddle, partRoom);
    // A part of 12 units has to keep 9 of them or the cut is given up; one of 5 units has to keep
    // all 5.
    if (part.size() < std::min(fewest, m_cutFirst.size()))
        return metrics.elidedText(rest, m_elide, std::max(room, 0));
    return QString(rest).replace(at, m_cutFirst.size(), part);
}

// Text that isn't left-aligned gets 2 more, as linesAt() lays it out at its real width, where the
// last glyph's bearing could wrap it.
QSize Text::naturalSize() const
{
    if (!m_naturalSize)
        m_naturalSize = linesAt(unbounded).size + QSize(m_alignment == Qt::AlignLeft ? 0 : 2, 0);
    return *m_naturalSize;
}

QSize Text::sizeHint() const
{
    return m_text.isEmpty() ? QSize(0, 0) : naturalSize().grownBy(contentsMargins());
}

// Bounded by sizeHint(), so a text narrower than the least width isn't asked to be wider than it
// is.
QSize Text::minimumSizeHint() const
{
    return sizeHint().boundedTo(QSize(narrowest, qCeil(m_style.size)).grownBy(contentsMargins()));
}

int Text::heightForWidth(int width) const
{
    // In these cases the height doesn't depend on the width, and the cached lines are left alone.
    if (width >= sizeHint().width() || m_mostLines == 1 || m_text.isEmpty())
        return sizeHint().height();
    const QMargins margins = contentsMargins();
    // A layout that asks how tall the least width makes a long text would get thousands of one-letter lines.
    const int room = std::max(width - margins.left() - margins.right(), isCut() ? narrowestCut : 0);
    return linesAt(room).size.grownBy(margins).height();
}

int Text::baseline() const
{
    return contentsMargins().top() + QFontMetrics(shownFont()).ascent();
}

// As long as the layout's text, since the separators are swapped one for one. Cursor positions can
// therefore index it directly.
QString Text::shownText() const
{
    return currentLines().layout.text().replace(QChar::LineSeparator, '\n');
}

QString Text::selectedText() const
{
    const QString shown = shownText();
    const int length = std::abs(m_cursor - m_anchor);
    const bool whole = shown.size() == m_text.size() && !m_startOnly;
    // With all that is shown selected, the whole source is given, including what was cut off or
    // elided. A part comes from m_text where the lengths agree, which keeps carriage returns that
    // the layout replaced, and otherwise from the shown text.
    if (length == shown.size())
        return text();
    const QString part = (whole ? m_text : shown).mid(std::min(m_anchor, m_cursor), length);
    // The isolates that lay out the words of a literal text only show.
    return m_literal != Literal::no && !whole ? Marks::withoutIsolates(part) : part;
}

// Centres the lines in spare height: 30 high in an area of 40, they start 5 down. Painting and hit
// tests both have to go through this, or clicks would miss the text.
QPoint Text::origin() const
{
    const QRect area = contentsRect();
    return area.topLeft() + QPoint(0, std::max(area.height() - currentLines().size.height(), 0) / 2);
}

void Text::paintEvent(QPaintEvent* event)
{
    if (m_text.isEmpty())
        return;
    Widget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    painter.setPen(m_style.color.resolved());
    QList<QTextLayout::FormatRange> selection;
    // The selection is handed to draw() and isn't part of the layout's formats, so dragging
    // repaints without breaking lines again.
    if (m_anchor != m_cursor) {
        selection.append({std::min(m_anchor, m_cursor), std::abs(m_cursor - m_anchor), {}});
        selection.last().format.setBackground(palette().highlight());
    }
    currentLines().layout.draw(&painter, origin(), selection, event->rect());
    if (m_strikeLine)
        paintStrikeLines(painter);
    if (m_lineCount > 0)
        paintGutter(painter);
}

int Text::gutterWidth() const
{
    return m_lineCount > 0 ? Gutter::width(shownFont(), m_lineCount) : 0;
}

// One label for each laid-out row: a number where a line of the source begins, label(0) where a
// row only continues one, and an empty string where a line begins but lines aren't numbered.
QStringList Text::gutter() const
{
    if (m_lineCount == 0)
        return {};
    const QTextLayout& layout = currentLines().layout;
    const QString text = layout.text();
    const bool numbered = m_literal == Literal::lines && m_lineCount > 1;
    QStringList labels;
    qsizetype number = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const int start = layout.lineAt(i).textStart();
        // A row after a separator begins a line unless m_breaks lists its start. Rows that merely
        // wrapped have no separator before them.
        const bool begins = start == 0 || (text[start - 1] == QChar::LineSeparator && !m_breaks.contains(start));
        number += begins ? 1 : 0;
        labels << (!begins ? Gutter::label(0) : numbered ? Gutter::label(number) : QString());
    }
    return labels;
}

void Text::paintGutter(QPainter& painter) const
{
    const QTextLayout& layout = currentLines().layout;
    const QPointF right = origin() + QPointF(gutterWidth(), 0);
    const QStringList labels = gutter();
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (!labels[i].isEmpty())
            Gutter::paint(painter, shownFont(), right + QPointF(0, layout.lineAt(i).y() + layout.lineAt(i).ascent()),
                          labels[i]);
    }
}

void Text::paintStrikeLines(QPainter& painter) const
{
    const QTextLayout& layout = currentLines().layout;
    const QFontMetricsF metrics(layout.font());
    // Multiplied, not set, so that the line fades with disabled text.
    painter.setOpacity(painter.opacity() * m_strikeLine->second);
    painter.setPen(QPen(m_strikeLine->first.resolved(), metrics.lineWidth()));
    const QPointF at = origin();
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (!range.format.hasProperty(struckOwnLine))
            continue;
        // A struck run may wrap, so each line draws its share: of a run from 10 to 30, a line
        // holding 20 to 40 strikes 20 to 30.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int from = std::max(range.start, line.textStart());
            const int to = std::min(range.start + range.length, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const qreal y = at.y() + line.y() + line.ascent() - metrics.strikeOutPos();
            painter.drawLine(QPointF(at.x() + line.cursorToX(from), y), QPointF(at.x() + line.cursorToX(to), y));
        }
    }
}

// Takes a point of the widget and gives a position in the shown text. The spacing below a line
// counts as that line; a point above the text gives 0, one below it the end.
int Text::positionAt(QPoint point, QTextLine::CursorPosition rounding) const
{
    point -= origin();
    const QTextLayout& layout = currentLines().layout;
    for (int i = 0; i < layout.lineCount() && point.y() >= 0; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (point.y() < line.y() + line.height() + m_lineSpacing)
            return line.xToCursor(point.x(), rounding);
    }
    return point.y() < 0 ? 0 : static_cast<int>(layout.text().size());
}

QString Text::linkAt(QPoint point) const
{
    if (!m_openLink)
        return {};
    qsizetype position = positionAt(point, QTextLine::CursorOnCharacter);
    // The blank beside a line belongs to none of its words.
    const QTextLine line = currentLines().layout.lineForTextPosition(static_cast<int>(position));
    if (!line.isValid() || !line.naturalTextRect().contains(point - origin()))
        return {};
    // A position in no piece is on a mark or the note at the end, neither of which has a link.
    const auto piece = std::ranges::find_if(m_head.pieces, [&](const Strings::Head::Piece& piece) {
        return position >= piece.at && position < piece.at + piece.length;
    });
    if (piece == m_head.pieces.end())
        return {};
    // From shown to source, then through the spans: position 60 in a piece from 50 shown at 53
    // becomes 57. Past spans of 20 and 30 units, 7 is left, which falls in the third.
    position += piece->from - piece->at;
    for (const Span& span : m_spans) {
        if (position < span.text.size())
            return span.link;
        position -= span.text.size();
    }
    return {};
}

bool Text::isOnCopyAll(QPoint point) const
{
    if (!isCut())
        return false;
    const int position = positionAt(point, QTextLine::CursorOnCharacter);
    const QTextLine line = currentLines().layout.lineForTextPosition(position);
    return line.isValid() && line.naturalTextRect().contains(point - origin())
        && position >= laidOutText().size() - copyAll.size();
}

void Text::select(int anchor, int cursor)
{
    m_anchor = anchor;
    m_cursor = cursor;
    update();
}

void Text::mousePressEvent(QMouseEvent* event)
{
    // Qt sends the drag and the release to the widget that accepted the press. One that means
    // nothing here is ignored and goes on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton
                       && (m_selectable || !linkAt(event->pos()).isEmpty() || isOnCopyAll(event->pos())));
    if (!event->isAccepted() || !m_selectable)
        return;
    const int position = positionAt(event->pos());
    // Shift keeps the old anchor, so the selection stretches to the click.
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
}

void Text::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selectable && event->buttons() & Qt::LeftButton) {
        select(m_anchor, positionAt(event->pos()));
        return;
    }
    if (m_openLink || isCut())
        setCursor(!linkAt(event->pos()).isEmpty() || isOnCopyAll(event->pos()) ? Qt::PointingHandCursor
                      : m_selectable                                           ? Qt::IBeamCursor
                                                                               : Qt::ArrowCursor);
    event->ignore();
}

void Text::mouseReleaseEvent(QMouseEvent* event)
{
    const QString link = linkAt(event->pos());
    // Only a click without a selection copies all or opens a link; a drag that ends on either
    // offers what it selected. The last branch needs no check of m_openLink, as linkAt() gives
    // nothing without it.
    const bool copiesAll = m_anchor == m_cursor && isOnCopyAll(event->pos());
    if (event->button() != Qt::LeftButton || (m_anchor == m_cursor && link.isEmpty() && !copiesAll))
        event->ignore();
    else if (copiesAll)
        Clipboard::copy(text());
    else if (m_anchor != m_cursor)
        Clipboard::offerSelection(selectedText());
    else
        m_openLink(link);
}

void Text::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_selectable) {
        event->ignore();
        return;
    }
    // Goes forward to the word's end and from there back to its start: in "ab cd", position 3
    // gives 5 and then 3. At the end of the text there is no next boundary, the result is -1 and
    // the selection stays.
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shownText());
    words.setPosition(positionAt(event->pos(), QTextLine::CursorOnCharacter));
    const auto end = static_cast<int>(words.toNextBoundary());
    if (end >= 0)
        select(static_cast<int>(words.toPreviousBoundary()), end);
}

void Text::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll))
        select(0, static_cast<int>(shownText().size()));
    else if (m_anchor != m_cursor && (event->matches(QKeySequence::Copy) || Shortcuts::matches(Command::copy, event)))
        Clipboard::copy(selectedText());
    else
        event->ignore();
}

// The selection stays while a popup, such as the context menu, or another window has the focus.
void Text::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        select(0, 0);
}

void Text::contextMenuEvent(QContextMenuEvent* event)
{
    event->setAccepted(m_anchor != m_cursor || isCut() || m_literal != Literal::no);
    if (event->isAccepted())
        Menu::open(this, event->globalPos(), [this](Menu& menu) {
            if (m_anchor != m_cursor)
                menu.item("Copy", [text = selectedText()] { Clipboard::copy(text); });
            // The menu may outlive this widget, so the pointer is checked when the item is chosen.
            // The selected text above is copied when the menu opens instead.
            if (isCut() || m_literal != Literal::no)
                menu.item(copyAll, [text = QPointer(this)] {
                    if (text)
                        Clipboard::copy(text->text());
                });
        });
}

// One elided text is enough to give all of them, each on its own line, including those shown in
// full. Empty when none is elided.
QString wholeWhenElided(const QList<const Text*>& texts)
{
    if (std::ranges::none_of(texts, &Text::isElided))
        return {};
    QStringList whole;
    for (const Text* text : texts)
        whole << text->text();
    return whole.join(u'\n');
}

} // namespace lumvane
