#include "ui/kit/Reader.h"

#include "base/Marks.h"
#include "base/Release.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/Gutter.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Shortcuts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace lumvane {
namespace {

// Units of the text looked through in one turn of the event loop: a few milliseconds.
constexpr qsizetype slice = 200'000;
// Marks are counted for as long in a turn: a text beyond ASCII takes longer to look through than plain text.
constexpr int countingMilliseconds = 4;
constexpr int inset = 6;
// Layouts kept beyond those in sight.
constexpr size_t keptLayouts = 400;

QString joined(const QList<Reader::Part>& parts)
{
    QStringList texts;
    for (const Reader::Part& part : parts)
        texts << part.text;
    return texts.join(u'\n');
}

Marks::Reading readingOf(const Reader::Part& part)
{
    return {.oneLine = part.oneLine, .imitations = true, .words = part.oneLine || part.byWord};
}

} // namespace

Reader::Reader(QList<Part> parts, TextStyle style)
    : m_parts(std::move(parts))
    , m_style(style)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    // What is painted counts as read only while the window can be seen: it paints again when it can.
    m_sightWatch = new SightWatch(viewport(), [this] {
        if (const QRect sight = Sight::visibleRect(viewport()); sight != m_sight) {
            m_sight = sight;
            viewport()->update();
        }
    });
    indexSome();
}

// A text of megabytes is given back on a worker.
Reader::~Reader()
{
    // The viewport outlives this part of the object, and tells the watch as it goes.
    delete m_sightWatch;
    releaseInBackground(std::exchange(m_parts, {}));
}

Reader& Reader::onIndexed(Action indexed)
{
    m_onIndexed = std::move(indexed);
    return *this;
}

Reader& Reader::onReadToEnd(Action read)
{
    m_onReadToEnd = std::move(read);
    return *this;
}

QString Reader::text() const
{
    return joined(m_parts);
}

// Rows start at each line and every `widestRow` units along it, never between the two halves of a character. A part of
// one line has no lines within it.
void Reader::indexSome()
{
    const QDeadlineTimer turn(countingMilliseconds);
    qsizetype budget = slice;
    while (!isSplit() && budget > 0) {
        const QStringView text(m_parts[m_part].text);
        const bool oneLine = m_parts[m_part].oneLine;
        const qsizetype end = std::min(text.size(), m_indexed + budget);
        qsizetype start = m_indexed;
        if (start == 0)
            m_rows.push_back({m_part, 0, 0, ++m_lines}); // every part begins a line, an empty one too
        while (start < end) {
            Row& row = m_rows.back();
            // Only as far as a row reaches: one line of megabytes is searched once, not once a row.
            const qsizetype room = widestRow - row.length;
            const qsizetype found =
                oneLine ? -1 : text.sliced(start, std::min(room, text.size() - start)).indexOf(u'\n');
            if (found >= 0) {
                row.length += found;
                start += found + 1;
                m_rows.push_back({m_part, start, 0, ++m_lines});
                continue;
            }
            qsizetype length = std::min(room, text.size() - start);
            if (start + length < text.size() && text[start + length].isLowSurrogate())
                --length;
            row.length += length;
            start += length;
            if (start < text.size())
                m_rows.push_back({m_part, start, 0});
        }
        budget -= start - m_indexed;
        m_indexed = start;
        if (m_indexed >= text.size()) {
            ++m_part;
            m_indexed = 0;
        }
    }
    // The last row may grow yet.
    for (const qsizetype whole = isSplit() ? rows() : rows() - 1; m_counted < whole && !turn.hasExpired();
         ++m_counted) {
        const Row& row = m_rows[size_t(m_counted)];
        const Part& part = m_parts[row.part];
        m_marks += Marks::tally(part.text, row.from, row.length, readingOf(part));
    }
    updateRange();
    viewport()->update();
    if (!isIndexed())
        QTimer::singleShot(0, this, [this] { indexSome(); });
    else if (m_onIndexed)
        QTimer::singleShot(0, this, [this] { m_onIndexed(); });
}

int Reader::gutter() const
{
    return Gutter::width(m_style.font(), m_lines);
}

void Reader::updateRange()
{
    m_lastTop = -1;
    verticalScrollBar()->setRange(0, std::max(0, int(m_rows.size()) - 1));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / QFontMetrics(m_style.font()).lineSpacing()));
}

QTextLayout& Reader::layoutOf(qsizetype row)
{
    const int width = viewport()->width() - 2 * inset - gutter();
    if (width != m_layoutWidth) {
        m_layouts.clear();
        // Rows wrap into other lines; those that were wholly read stay read.
        m_seenLines.clear();
        m_layoutWidth = width;
    }
    auto& kept = m_layouts[row];
    if (kept)
        return *kept;
    const Row& at = m_rows[size_t(row)];
    const Part& part = m_parts[at.part];
    // A row that a long line was broken onto is marked as it stands in its line.
    const Marks::Marked marked = Marks::marked(part.text, at.from, at.length, readingOf(part));
    kept = std::make_unique<QTextLayout>(marked.text, m_style.font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // Looking for a blank to break at takes Qt a time that grows with the square of a row's length.
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setTabStopDistance(m_style.size * 2.4);
    kept->setTextOption(option);
    QList<QTextLayout::FormatRange> marks;
    QTextCharFormat mark;
    mark.setForeground(Theme::gold.resolved());
    mark.setFontWeight(QFont::DemiBold);
    qsizetype end = 0;
    for (const Strings::Head::Piece& piece : marked.pieces) {
        if (piece.at > end)
            marks.append({int(end), int(piece.at - end), mark});
        end = piece.at + piece.length;
    }
    if (marked.text.size() > end)
        marks.append({int(end), int(marked.text.size() - end), mark});
    kept->setFormats(marks);
    kept->beginLayout();
    for (qreal y = 0;;) {
        QTextLine line = kept->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1));
        line.setPosition({0, y});
        y += line.height();
    }
    kept->endLayout();
    return *kept;
}

QString Reader::shownText() const
{
    QStringList shown;
    for (auto row = m_layouts.lower_bound(m_shown.first); row != m_layouts.end() && row->first < m_shown.second; ++row)
        shown << row->second->text();
    return shown.join(u'\n');
}

void Reader::see(qsizetype row, int from, int to, int count)
{
    // The last row may grow while the text is still being read through.
    if (from >= to || (!isSplit() && row == rows() - 1))
        return;
    SeenSpans& lines = m_seenLines[row];
    lines.add(from, to);
    if (lines.covers(0, count)) {
        m_seenRows.add(row, row + 1);
        m_seenLines.erase(row);
    }
}

bool Reader::endInSightFrom(qsizetype row, int line)
{
    if (!isIndexed())
        return false;
    const int height = viewport()->height();
    qreal y = inset - (line > 0 ? layoutOf(row).lineAt(line).y() : 0);
    for (; row < rows() && y < height; ++row)
        y += layoutOf(row).boundingRect().height();
    return row == rows() && y <= height;
}

void Reader::scrollTo(qsizetype row, int line)
{
    m_settingTop = true;
    verticalScrollBar()->setValue(int(row));
    m_settingTop = false;
    m_topLine = line;
    viewport()->update();
}

void Reader::stepLines(qsizetype count)
{
    if (rows() == 0)
        return;
    qsizetype row = verticalScrollBar()->value();
    int line = std::min(m_topLine, layoutOf(row).lineCount() - 1);
    for (; count > 0 && !endInSightFrom(row, line); --count) {
        if (line + 1 < layoutOf(row).lineCount())
            ++line;
        else if (row + 1 < rows())
            std::tie(row, line) = std::pair(row + 1, 0);
        else
            break;
    }
    for (; count < 0; ++count) {
        if (line > 0)
            --line;
        else if (row > 0)
            std::tie(row, line) = std::pair(row - 1, layoutOf(row - 1).lineCount() - 1);
        else
            break;
    }
    scrollTo(row, std::max(line, 0));
}

void Reader::paintEvent(QPaintEvent*)
{
    const int height = viewport()->height();
    // At the end the last row sits at the bottom, not alone at the top.
    if (isIndexed() && m_lastTop < 0) {
        qreal below = 2 * inset;
        m_lastTop = rows();
        while (m_lastTop > 0 && below + layoutOf(m_lastTop - 1).boundingRect().height() <= height)
            below += layoutOf(--m_lastTop).boundingRect().height();
        m_lastTop = std::min(m_lastTop, rows() - 1);
        verticalScrollBar()->setMaximum(int(m_lastTop));
    }
    QPainter painter(viewport());
    painter.setPen(m_style.color.resolved());
    const int left = gutter();
    const qsizetype first = verticalScrollBar()->value();
    // Only a line wholly in sight across the whole width of the view is read.
    QRect sight = Sight::visibleRect(viewport());
    if (sight.width() < viewport()->width())
        sight = {};
    qreal y = inset;
    if (first < rows() && m_topLine > 0) {
        m_topLine = std::max(0, std::min(m_topLine, layoutOf(first).lineCount() - 1));
        y -= layoutOf(first).lineAt(m_topLine).y();
        // The lines of the row above the view's first stay out of its margin.
        painter.setClipRect(QRect(0, inset, viewport()->width(), height - inset));
    }
    qsizetype row = first;
    for (; row < rows() && y < height; ++row) {
        QTextLayout& layout = layoutOf(row);
        layout.setPosition({double(inset + left), y});
        layout.draw(&painter, {});
        // The number of the line that the row begins; each row that a line wraps or was broken onto, marked.
        int seenFrom = layout.lineCount();
        int seenTo = 0;
        for (int at = 0; at < layout.lineCount(); ++at) {
            const QTextLine line = layout.lineAt(at);
            Gutter::paint(painter, m_style.font(), {double(inset + left), y + line.y() + line.ascent()},
                          Gutter::label(at == 0 ? m_rows[size_t(row)].line : 0));
            if (!sight.isEmpty() && y + line.y() >= sight.top() && y + line.y() + line.height() <= sight.bottom() + 1) {
                seenFrom = std::min(seenFrom, at);
                seenTo = at + 1;
            }
        }
        see(row, seenFrom, seenTo, layout.lineCount());
        y += layout.boundingRect().height();
    }
    m_shown = {first, row};
    // Layouts far from the view go.
    while (m_layouts.size() > keptLayouts) {
        const auto far = m_layouts.begin()->first < first ? m_layouts.begin() : std::prev(m_layouts.end());
        if (far->first >= first && far->first < row)
            break;
        m_layouts.erase(far);
    }
    if (!m_readToEnd && isIndexed() && m_seenRows.covers(0, rows())) {
        m_readToEnd = true;
        if (m_onReadToEnd)
            QTimer::singleShot(0, this, [this] { m_onReadToEnd(); });
    }
}

void Reader::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

// The scroll bar moves by whole rows.
void Reader::scrollContentsBy(int, int)
{
    if (!m_settingTop)
        m_topLine = 0;
    viewport()->update();
}

void Reader::wheelEvent(QWheelEvent* event)
{
    const int perLine = std::max(1, 120 / std::max(1, QApplication::wheelScrollLines()));
    m_wheel += event->angleDelta().y();
    const int lines = m_wheel / perLine;
    m_wheel -= lines * perLine;
    stepLines(-lines);
    event->accept();
}

void Reader::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || Shortcuts::matches(Command::copy, event))
        Clipboard::copy(text());
    else if (event->key() == Qt::Key_Home)
        scrollTo(0, 0);
    else if (event->key() == Qt::Key_End) {
        // The last row may be taller than the view: its last line comes to the bottom.
        scrollTo(verticalScrollBar()->maximum(), 0);
        stepLines(rows() > 0 ? layoutOf(verticalScrollBar()->value()).lineCount() : 0);
    } else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
        stepLines(event->key() == Qt::Key_Down ? 1 : -1);
    else if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        const qsizetype page = std::max(1, viewport()->height() / QFontMetrics(m_style.font()).lineSpacing() - 1);
        stepLines(event->key() == Qt::Key_PageDown ? page : -page);
    } else
        QAbstractScrollArea::keyPressEvent(event);
}

void Reader::contextMenuEvent(QContextMenuEvent* event)
{
    Menu::open(this, event->globalPos(),
               [parts = m_parts](Menu& menu) { menu.item("Copy all", [parts] { Clipboard::copy(joined(parts)); }); });
}

QSize Reader::sizeHint() const
{
    return {600, 400};
}

} // namespace lumvane
