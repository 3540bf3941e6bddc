#include "ui/kit/Reader.h"

#include "base/Marks.h"
#include "base/Release.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/Gutter.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Shortcuts.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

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
    indexSome();
}

// A text of megabytes is given back on a worker.
Reader::~Reader()
{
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
        m_marks += Marks::tally(part.text.sliced(row.from, row.length), readingOf(part));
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
        m_layoutWidth = width;
    }
    auto& kept = m_layouts[row];
    if (kept)
        return *kept;
    const Row& at = m_rows[size_t(row)];
    const Part& part = m_parts[at.part];
    const Marks::Marked marked = Marks::marked(part.text.sliced(at.from, at.length), readingOf(part));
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
    for (const auto& [row, layout] : m_layouts) {
        if (layout->position().y() >= 0)
            shown << layout->text();
    }
    return shown.join(u'\n');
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
    qreal y = inset;
    qsizetype row = first;
    for (auto& [index, layout] : m_layouts)
        layout->setPosition({0, -1}); // not in sight
    for (; row < rows() && y < height; ++row) {
        QTextLayout& layout = layoutOf(row);
        layout.setPosition({double(inset + left), y});
        layout.draw(&painter, {});
        // The number of the line that the row begins; each row that a line wraps or was broken onto, marked.
        for (int at = 0; at < layout.lineCount(); ++at) {
            const QTextLine line = layout.lineAt(at);
            Gutter::paint(painter, m_style.font(), {double(inset + left), y + line.y() + line.ascent()},
                          Gutter::label(at == 0 ? m_rows[size_t(row)].line : 0));
        }
        y += layout.boundingRect().height();
    }
    // Layouts far from the view go.
    while (m_layouts.size() > keptLayouts) {
        const auto far = m_layouts.begin()->first < first ? m_layouts.begin() : std::prev(m_layouts.end());
        if (far->first >= first && far->first < row)
            break;
        m_layouts.erase(far);
    }
    if (!m_readToEnd && isIndexed() && row == rows() && y <= height) {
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

void Reader::scrollContentsBy(int, int)
{
    viewport()->update();
}

void Reader::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || Shortcuts::matches(Command::copy, event))
        Clipboard::copy(text());
    else if (event->key() == Qt::Key_Home)
        verticalScrollBar()->setValue(0);
    else if (event->key() == Qt::Key_End)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    else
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
