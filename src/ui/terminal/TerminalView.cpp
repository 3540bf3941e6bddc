/*
 * Keeps a terminal emulator and shows a window onto its lines. Incoming bytes go to the emulator
 * and just mark a change; a frame timer then collects the damage and asks Qt to repaint the rows
 * concerned, which the paint event hands to the renderer. Lines go by the emulator's own numbers,
 * so the selection and the scroll position are dropped when it renumbers them or is replaced. The
 * renderer is made by fit(), which therefore has to run before the first paint.
 */
#include "ui/terminal/TerminalView.h"

#include "base/Task.h"
#include "ui/kit/Clipboard.h"
#include "ui/terminal/TerminalPalette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace lumvane {
namespace {

constexpr QSize smallestGrid(20, 5);
constexpr int historyLines = 10'000;
constexpr double smallestFont = 6;
constexpr double largestFont = 72;
constexpr auto longestHold = 150ms;
constexpr auto blinkTime = 530ms;
constexpr auto edgeScrollTime = 30ms;

TerminalRenderer::Columns columnsOf(const TerminalText::Span& span, terminal::LineNumber line, int width)
{
    if (span.isEmpty() || line < span.from.line || line > span.to.line)
        return {};
    return {line == span.from.line ? span.from.column : 0, line == span.to.line ? span.to.column : width};
}

void copyFromProgram(std::string_view bytes)
{
    if (const QByteArrayView text(bytes); text.isValidUtf8())
        Clipboard::copy(QString::fromUtf8(text));
}

} // namespace

TerminalView::TerminalView(const Value<double>& fontSize)
    : m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Qt no longer clears the widget, so paintEvent() has to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    named("Terminal").fill();

    m_scrollBar->setCursor(Qt::ArrowCursor);
    m_scrollBar->setAccessibleName("History");
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { scrollTo(oldestLine() + value); });

    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    m_frame.callOnTimeout(this, &TerminalView::showFrame);
    m_blinker.setInterval(blinkTime);
    m_blinker.callOnTimeout(this, [this] {
        m_blinkedOff = !m_blinkedOff;
        updateRow(caretPosition().line);
    });
    m_edgeScroller.setInterval(edgeScrollTime);
    m_edgeScroller.callOnTimeout(this, [this] {
        // Scrolls by as many rows as the pointer is past the edge: at a height of 24, row -3 goes
        // 3 up, row 25 goes 2 down, and inside nothing moves.
        const int row = qFloor(gridPoint(m_pointer).y());
        scrollTo(top() + row - std::clamp(row, 0, grid().height() - 1));
        extendSelection();
    });

    // fit() reads and resizes the emulator, so one has to exist first.
    startEmulator(smallestGrid);
    fontSize.follow(this, [this](double size) {
        m_fontSize = std::clamp(size, smallestFont, largestFont);
        fit();
    });
}

void TerminalView::feed(QByteArrayView bytes)
{
    m_emulator->feed({bytes.data(), std::size_t(bytes.size())});
    scheduleFrame();
}

void TerminalView::reset()
{
    startEmulator(grid());
    m_scrolledTo.reset();
    m_drag = Drag::none;
    m_edgeScroller.stop();
    select({});
    update();
    scheduleFrame();
}

void TerminalView::startEmulator(QSize grid)
{
    m_emulator.emplace(grid.width(), grid.height(), terminal::Callbacks{.clipboard = copyFromProgram}, historyLines);
}

// Follows a change of the widget's size, the font's size or the screen's scale.
void TerminalView::fit()
{
    const double scale = devicePixelRatioF();
    // The renderer works in device pixels: 13 at a scale of 1.5 asks for 19.5. It is replaced only
    // for another size, as its cached glyphs and pictures go with it.
    if (!m_renderer || m_renderer->pixelSize() != m_fontSize * scale)
        m_renderer.emplace(m_fontSize * scale);
    update();

    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    const QSize cell = m_renderer->cellSize();
    // The bar's width is taken off even while it is hidden, or its coming would change the grid. A
    // width of 800 less 14 at scale 2 gives 1572 pixels, or 98 cells of 16.
    const QSize fitting(int((width() - barWidth) * scale / cell.width()), int(height() * scale / cell.height()));
    const QSize before = grid();
    const QSize wanted = fitting.expandedTo(smallestGrid);
    if (wanted == before)
        return;
    m_emulator->resize(wanted.width(), wanted.height());
    scheduleFrame();
    if (grid() != before)
        onGridChange();
}

QRect TerminalView::cellRect(int row, int column) const
{
    const QRectF pixels = m_renderer->cells(row, column);
    // Rounds outwards, so that an update covers the cell at a fractional scale: row 1 of height 17
    // at 1.5 lies from 11.33 to 22.67 and gives 11 to 23.
    return QRectF(pixels.topLeft() / devicePixelRatioF(), pixels.size() / devicePixelRatioF()).toAlignedRect();
}

QString TerminalView::visibleText() const
{
    QStringList rows;
    for (LineNumber line = top(); line < top() + grid().height(); ++line)
        rows << QString::fromStdString(m_emulator->textBetween({line, 0}, {line, grid().width()}));
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join('\n');
}

QString TerminalView::selectedText() const
{
    if (m_selection.isEmpty())
        return {};
    return QString::fromStdString(m_emulator->textBetween(m_selection.from, m_selection.to));
}

// A full-screen program has no history of its own, and the shell's would only confuse.
terminal::LineNumber TerminalView::oldestLine() const
{
    return modes().alternateScreen ? m_emulator->screenTop() : m_emulator->firstLine();
}

terminal::LineNumber TerminalView::top() const
{
    // Without a scroll position the view follows the screen. The clamp covers a kept line that has
    // since left the history.
    return std::clamp(m_scrolledTo.value_or(m_emulator->screenTop()), oldestLine(), m_emulator->screenTop());
}

void TerminalView::scrollTo(LineNumber line)
{
    const LineNumber before = top();
    line = std::max(line, oldestLine());
    // Reaching the screen's top lets go of the fixed line, so new output is followed again: with
    // the screen at 500, 480 is held and 500 isn't.
    m_scrolledTo = line < m_emulator->screenTop() ? std::optional(line) : std::nullopt;
    if (top() != before)
        scheduleFrame();
}

// The first change after a quiet time shows at once, so that an echo never waits for a frame.
void TerminalView::scheduleFrame()
{
    m_changed = true;
    if (!m_frame.isActive())
        m_frame.start(0);
}

void TerminalView::showFrame()
{
    // Returning before the timer is started again ends the run of frames, so the next change is
    // shown at once.
    if (!m_changed)
        return;
    // Started before the work, so that further changes wait for the next frame: 17 ms at 60 Hz.
    m_frame.start(qRound(1000 / std::clamp(screen()->refreshRate(), 30.0, 120.0)));
    if (modes().synchronizedOutput && !m_heldUntil)
        m_heldUntil.emplace(longestHold);
    // m_changed stays true, so the timer tries again each frame until the program ends its
    // synchronized update or the hold runs out.
    if (modes().synchronizedOutput && !m_heldUntil->hasExpired())
        return;
    m_heldUntil.reset();
    m_changed = false;

    const terminal::Damage damage = m_emulator->takeDamage();
    if (damage.renumbered) {
        m_scrolledTo.reset();
        m_drag = m_drag == Drag::selecting ? Drag::none : m_drag;
        m_edgeScroller.stop();
        select({});
    }
    // Output may overwrite the screen's rows under a selection. It goes when its text is no longer
    // what it was, but not in the middle of a drag.
    const bool reachesScreen = !m_selection.isEmpty() && m_selection.to.line >= m_emulator->screenTop();
    if (reachesScreen && m_drag != Drag::selecting && !damage.rows.empty() && selectedText() != m_selectionWas)
        select({});

    const bool moved = std::exchange(m_shownTop, top()) != top();
    if (m_link && (moved || TerminalText::link(*m_emulator, m_link->span.from) != m_link))
        hover({});
    const terminal::Modes before = std::exchange(m_shownModes, modes());
    if (moved || damage.renumbered || before.foreground != modes().foreground
        || before.background != modes().background)
        update();
    for (const int row : damage.rows)
        updateRow(m_emulator->screenTop() + row);
    if (m_shownCaret != caretPosition() || before != modes()) {
        // Repaints the row that the caret left; restartBlinking() repaints the one it is on now.
        updateRow(std::exchange(m_shownCaret, caretPosition()).line);
        restartBlinking();
        if (hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
    updateScrollBar();
}

void TerminalView::updateRow(LineNumber line)
{
    if (line < top() || line >= top() + grid().height())
        return;
    const QRect cell = cellRect(int(line - top()), 0);
    update(0, cell.y(), width(), cell.height());
}

void TerminalView::updateScrollBar()
{
    // setRange and setValue would otherwise emit valueChanged, and scrollTo() would take the bar's
    // adjustment for the user's.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, int(m_emulator->screenTop() - oldestLine()));
    m_scrollBar->setPageStep(grid().height());
    m_scrollBar->setValue(int(top() - oldestLine()));
    m_scrollBar->setVisible(m_scrollBar->maximum() > 0);
}

void TerminalView::restartBlinking()
{
    // A restart begins with the caret shown, so it stays visible while it moves, and steady when
    // it doesn't blink.
    m_blinkedOff = false;
    if (hasFocus() && modes().cursorBlinks && modes().cursorVisible && !Theme::reducesMotion())
        m_blinker.start();
    else
        m_blinker.stop();
    updateRow(caretPosition().line);
}

terminal::Position TerminalView::caretPosition() const
{
    return {m_emulator->screenTop() + m_emulator->cursor().row, m_emulator->cursor().column};
}

TerminalRenderer::Marks TerminalView::marks(LineNumber line) const
{
    TerminalRenderer::Marks marks{.selected = columnsOf(m_selection, line, grid().width())};
    if (m_link)
        marks.underlined = columnsOf(m_link->span, line, grid().width());
    // During a composition, paintComposition() draws a caret of its own.
    if (line == caretPosition().line && modes().cursorVisible && !m_blinkedOff && m_composition.isEmpty())
        marks.caret = {caretPosition().column, modes().cursorShape, hasFocus()};
    return marks;
}

void TerminalView::paintEvent(QPaintEvent* event)
{
    const double scale = devicePixelRatioF();
    // Left until after this paint, since fit() replaces the renderer in use here.
    if (m_renderer->pixelSize() != m_fontSize * scale) // the window has moved to another screen
        QTimer::singleShot(0, this, &TerminalView::fit);

    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(TerminalPalette::rgb(modes().background)));
    // Cancels Qt's own scaling, so that the renderer's units are device pixels.
    painter.scale(1 / scale, 1 / scale);
    for (int row = 0; row < grid().height(); ++row) {
        const QRect area = cellRect(row, 0) | cellRect(row, grid().width() - 1);
        if (event->region().intersects(area))
            m_renderer->paint(painter, row, m_emulator->line(top() + row), modes(), marks(top() + row));
    }
    if (!m_composition.isEmpty())
        paintComposition(painter);
}

// Underlined at the caret, or further left where it wouldn't fit.
void TerminalView::paintComposition(QPainter& painter)
{
    // A throwaway emulator of one row lays the text out in cells just as it would the program's
    // output. The escape sequence turns underlining on.
    terminal::Emulator draft(grid().width(), 1, {}, 0);
    draft.feed("\033[4m" + m_composition.toStdString());
    const terminal::Line line = draft.line(draft.screenTop());
    // One cell is kept for the caret: 5 cells with the caret at column 78 of 80 start at 74, and
    // with it at column 10 they start at 10.
    const int column = std::clamp(grid().width() - line.size() - 1, 0, caretPosition().column);
    const QRect area = m_renderer->cells(int(caretPosition().line - top()), column, line.size());
    // A row painted before leaves its clip on the painter, which would cut this off.
    painter.setClipping(false);
    painter.fillRect(area, QColor(TerminalPalette::rgb(modes().background)));
    painter.translate(area.topLeft());
    m_renderer->paint(painter, 0, line, modes(), {.caret = {{line.size(), terminal::CursorShape::bar}}});
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return cellRect(m_emulator->cursor().row, m_emulator->cursor().column);
    if (query == Qt::ImHints)
        return int(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhMultiLine);
    return QWidget::inputMethodQuery(query);
}

bool TerminalView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the event makes Qt send the key here as a press instead of firing a shortcut.
        event->setAccepted(takesKey(*static_cast<QKeyEvent*>(event)));
        return true;
    case QEvent::KeyPress: { // QWidget would move the focus for Tab, which the program wants while it runs
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (m_ended && tab)
            return QWidget::event(event);
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    default:
        return QWidget::event(event);
    }
}

void TerminalView::resizeEvent(QResizeEvent*)
{
    fit();
}

void TerminalView::focusInEvent(QFocusEvent*)
{
    restartBlinking();
}

void TerminalView::focusOutEvent(QFocusEvent*)
{
    // Unfinished text goes with the focus, which lets marks() show the caret again, now as a
    // hollow frame.
    m_composition.clear();
    restartBlinking();
}

} // namespace lumvane
