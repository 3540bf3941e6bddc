/*
 * Turns keys, input method text, pastes and pointer events into bytes for onInput, or handles them
 * in the view by scrolling, selecting, copying and opening links. Typed, committed and pasted text
 * goes through type(), which first returns to the live screen and drops the selection, while mouse
 * reports and the wheel's arrow keys go to onInput directly. The emulator's modes and the held
 * modifiers decide whether a press is the program's or the view's, and m_drag keeps that choice
 * until the last button is up. A selection spans from m_click.anchor to m_pointer, so both are set
 * before extendSelection() runs.
 */
#include "ui/terminal/TerminalView.h"

#include "base/Marks.h"
#include "base/Strings.h"
#include "platform/Links.h"
#include "ui/kit/Alert.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/Shortcuts.h"
#include "ui/kit/TipPanel.h"
#include "ui/terminal/TerminalKeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace lumvane {
namespace {

using Mouse = terminal::MouseEvent;

constexpr double wheelNotch = 120;
// Of a link's text, quoted in the question whether to open it.
constexpr qsizetype longestQuote = 200;

// With several buttons held, the first of left, middle and right wins. Others, such as a back
// button, give none, which mousePressEvent leaves to the parent widget.
Mouse::Button buttonOf(Qt::MouseButtons buttons)
{
    if (buttons & Qt::LeftButton)
        return Mouse::Button::left;
    if (buttons & Qt::MiddleButton)
        return Mouse::Button::middle;
    return buttons & Qt::RightButton ? Mouse::Button::right : Mouse::Button::none;
}

} // namespace

// Every key but those of the window's commands.
bool TerminalView::takesKey(const QKeyEvent& event) const
{
    const std::optional<Command> command = Shortcuts::command(&event);
    // Copy and paste are run by runsOwnKey. Send has no branch there, so its key is encoded for
    // the program.
    return !command || command == Command::copy || command == Command::paste || command == Command::send;
}

void TerminalView::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(takesKey(*event));
    if (!event->isAccepted() || runsOwnKey(*event))
        return;
    // The link under the pointer stays the same, so this changes only the cursor's shape.
    if (event->key() == Qt::Key_Control)
        hover(m_link, Qt::ControlModifier);
    type(TerminalKeys::encode(*event, modes()));
}

// True means that the key is used up; on false, keyPressEvent encodes it for the program.
bool TerminalView::runsOwnKey(const QKeyEvent& event)
{
    // Without this, Shift with a keypad's Page Up would fail the exact comparison in is().
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    const auto is = [&](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        return held == modifiers && event.key() == key;
    };
    // On the alternate screen these keys fall through to the program.
    const auto scrolls = [&](Qt::Key key) { return is(Qt::ShiftModifier, key) && !modes().alternateScreen; };
    // One row stays in view from page to page: a grid of 24 rows scrolls by 23.
    const int page = grid().height() - 1;

    // The copy key is used up even when nothing is selected, so it never reaches the program.
    if (Shortcuts::matches(Command::copy, &event) || is(Qt::ControlModifier, Qt::Key_Insert))
        copy();
    else if (Shortcuts::matches(Command::paste, &event) || is(Qt::ShiftModifier, Qt::Key_Insert))
        paste(Clipboard::text());
    else if (held & Qt::ControlModifier && (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab))
        focusNextPrevChild(event.key() == Qt::Key_Tab);
    else if (scrolls(Qt::Key_PageUp))
        scrollTo(top() - page);
    else if (scrolls(Qt::Key_PageDown))
        scrollTo(top() + page);
    else if (scrolls(Qt::Key_Home))
        scrollTo(oldestLine());
    else if (scrolls(Qt::Key_End))
        scrollTo(m_emulator->screenTop());
    else
        return false;
    return true;
}

void TerminalView::inputMethodEvent(QInputMethodEvent* event)
{
    m_composition = event->preeditString();
    if (!m_composition.isEmpty())
        scrollTo(m_emulator->screenTop());
    // Also needed when the composition has become empty, to take its last text off the row.
    updateRow(caretPosition().line);
    type(event->commitString().toStdString());
}

void TerminalView::type(const std::string& bytes)
{
    // An input method event that commits nothing must not clear the selection or scroll the view.
    if (bytes.empty())
        return;
    scrollTo(m_emulator->screenTop());
    select({});
    onInput(bytes);
}

void TerminalView::paste(const QString& text)
{
    type(terminal::encodePaste(text.toStdString(), modes()));
}

void TerminalView::copy() const
{
    if (const QString text = selectedText(); !text.isEmpty())
        Clipboard::copy(text);
}

// In columns and rows of the view, with their fractions.
QPointF TerminalView::gridPoint(QPointF point) const
{
    // Cells are measured in device pixels and events in logical ones. At a ratio of 2 with cells
    // of 16 by 32, the point (40, 40) becomes (80, 80), which is column 5 and row 2.5.
    const QPointF pixels = point * devicePixelRatioF();
    return {pixels.x() / m_renderer->cellSize().width(), pixels.y() / m_renderer->cellSize().height()};
}

terminal::Position TerminalView::positionAt(QPointF point) const
{
    const QPointF place = gridPoint(point);
    return {top() + std::clamp(qFloor(place.y()), 0, grid().height() - 1),
            std::clamp(qFloor(place.x()), 0, grid().width() - 1)};
}

bool TerminalView::reportsMouse(Qt::KeyboardModifiers held) const
{
    // Shift keeps the mouse for the view, so text can be selected although the program tracks it.
    // Scrolled back, the rows in view are not the program's screen, so its coordinates would be
    // wrong.
    return modes().mouseTracking != terminal::MouseTracking::off && !(held & Qt::ShiftModifier) && !m_scrolledTo;
}

void TerminalView::report(Mouse::Action action, Mouse::Button button, const QSinglePointEvent& event)
{
    const terminal::Position at = positionAt(event.position());
    const std::string bytes = terminal::encodeMouse(
        {action, button, int(at.line - top()), at.column, TerminalKeys::modifiers(event.modifiers())}, modes());
    if (!bytes.empty())
        onInput(bytes);
}

void TerminalView::mousePressEvent(QMouseEvent* event)
{
    m_pointer = event->position();
    // This comes before reporting, so a link opens even in a program that tracks the mouse. m_drag
    // stays none, and so the release is not reported either.
    if (event->button() == Qt::LeftButton && event->modifiers() & Qt::ControlModifier) {
        if (const auto link = TerminalText::link(*m_emulator, positionAt(m_pointer))) {
            open(*link);
            return;
        }
    }
    if (buttonOf(event->button()) == Mouse::Button::none)
        return event->ignore();

    if (reportsMouse(event->modifiers())) {
        m_drag = Drag::reporting;
        select({});
        report(Mouse::Action::press, buttonOf(event->button()), *event);
    } else if (event->button() == Qt::LeftButton) {
        beginSelection(*event);
    } else if (event->button() == Qt::MiddleButton) {
        paste(Clipboard::selection());
    }
}

void TerminalView::mouseMoveEvent(QMouseEvent* event)
{
    // Both cells are taken with the same top(), so they differ only when the pointer has moved to
    // another cell, and smaller moves are not reported.
    const terminal::Position before = positionAt(std::exchange(m_pointer, event->position()));
    if (m_drag == Drag::selecting) {
        // Beyond the first or last row the timer runs. It is started only when idle, as starting
        // it again at each move would put off its next tick.
        const double row = gridPoint(m_pointer).y();
        if (row >= 0 && row < grid().height())
            m_edgeScroller.stop();
        else if (!m_edgeScroller.isActive())
            m_edgeScroller.start();
        return extendSelection();
    }
    // A reported drag goes on even if Shift is pressed midway. A button held for anything else
    // reports no moves.
    const bool reports = m_drag == Drag::reporting || (!event->buttons() && reportsMouse(event->modifiers()));
    if (reports && positionAt(m_pointer) != before)
        report(Mouse::Action::move, buttonOf(event->buttons()), *event);
    hover(event->buttons() ? std::nullopt : TerminalText::link(*m_emulator, positionAt(m_pointer)), event->modifiers());
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::reporting && buttonOf(event->button()) != Mouse::Button::none)
        report(Mouse::Action::release, buttonOf(event->button()), *event);
    // While another button is down, the exchange is not reached and the drag goes on.
    if (event->buttons() || std::exchange(m_drag, Drag::none) != Drag::selecting)
        return;
    m_edgeScroller.stop();
    m_selectionWas = selectedText();
    if (!m_selectionWas.isEmpty())
        Clipboard::offerSelection(m_selectionWas);
}

void TerminalView::leaveEvent(QEvent*)
{
    hover({});
}

// A character's selection begins and ends at the nearest edge between two cells.
TerminalText::Span TerminalView::unitAt(QPointF point) const
{
    terminal::Position at = positionAt(point);
    if (m_click.unit == Unit::word)
        return TerminalText::word(*m_emulator, at);
    if (m_click.unit == Unit::line)
        return TerminalText::line(*m_emulator, at);
    // Edges run from 0 to the width, one more than there are cells: 3.4 gives edge 3 and 3.6 gives
    // edge 4.
    at.column = std::clamp(qRound(gridPoint(point).x()), 0, grid().width());
    // An edge before a cell of width 0 moves one column on, so that the cell is not parted from
    // the one that it belongs to.
    at.column += m_emulator->line(at.line).at(at.column).width == 0;
    return {at, at};
}

void TerminalView::beginSelection(const QMouseEvent& event)
{
    // QWidget passes double clicks to mousePressEvent as well, so each click of a run arrives
    // here.
    const bool repeats = !m_click.repeatsUntil.hasExpired()
        && (event.pos() - m_click.place).manhattanLength() < QApplication::startDragDistance() / 2;
    // Shift keeps the old anchor and unit. Under mouse tracking, Shift only takes the mouse from
    // the program, so there it begins a new selection.
    const bool extends = !repeats && !m_selection.isEmpty() && event.modifiers() & Qt::ShiftModifier
        && modes().mouseTracking == terminal::MouseTracking::off;
    m_click.place = event.pos();
    m_click.repeatsUntil.setRemainingTime(QApplication::doubleClickInterval());
    if (!extends) {
        // Repeated clicks go from character to word to line and back to character. A double click
        // that the test above doesn't count as a repeat still selects a word.
        if (event.type() == QEvent::MouseButtonDblClick && (!repeats || m_click.unit == Unit::character))
            m_click.unit = Unit::word;
        else
            m_click.unit = repeats ? Unit((int(m_click.unit) + 1) % 3) : Unit::character;
        // Must follow the choice of unit, which unitAt reads.
        m_click.anchor = unitAt(m_pointer);
    }
    m_drag = Drag::selecting;
    hover({});
    extendSelection();
}

void TerminalView::extendSelection()
{
    const Span pointed = unitAt(m_pointer);
    // The anchor's unit stays whole in both directions: with a word at columns 10 to 14 as anchor,
    // pointing at one from 3 to 6 selects 3 to 14.
    select({std::min(m_click.anchor.from, pointed.from), std::max(m_click.anchor.to, pointed.to)});
}

void TerminalView::select(const Span& span)
{
    if (std::exchange(m_selection, span) != span)
        update();
}

void TerminalView::hover(const std::optional<TerminalText::Link>& link, Qt::KeyboardModifiers held)
{
    // The shape is set before the early return, because the modifiers can change while the link
    // stays the same.
    const Qt::CursorShape usual = reportsMouse(held) ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (const auto shape = link && held & Qt::ControlModifier ? Qt::PointingHandCursor : usual; cursor() != shape)
        setCursor(shape);
    if (m_link == link)
        return;
    m_link = link;
    update();
    // Where a link goes is shown before it is opened: its text may say anything.
    if (!link)
        return TipPanel::hover(this, {}, false);
    const terminal::Position at = positionAt(m_pointer);
    TipPanel::hover(this, {.detail = link->address.toString(QUrl::FullyEncoded)}, true,
                    cellRect(int(at.line - top()), at.column));
}

void TerminalView::open(const TerminalText::Link& link)
{
    if (!TerminalText::misleads(link)) {
        Links::open(link.address);
        return;
    }
    // The encoded form writes the host in ASCII, so letters that merely look alike can be told
    // apart.
    const QString target = link.address.toString(QUrl::FullyEncoded);
    make<Alert>("Open " + link.address.host(QUrl::FullyEncoded) + u'?',
                "The link reads \u201C" + Marks::shown(Strings::truncated(link.text, longestQuote))
                    + "\u201D but opens " + target + u'.')
        .destructive("Open Link", [address = link.address] { Links::open(address); })
        .cancel()
        .open(this);
}

void TerminalView::wheelEvent(QWheelEvent* event)
{
    // A notch is one report to a program that follows the mouse, and a few lines otherwise.
    const bool reports = reportsMouse(event->modifiers());
    // Fractions are kept for the next event. At 3 lines a notch, a delta of 60 adds 1.5, which
    // scrolls one line and leaves 0.5.
    m_wheelRest += event->pixelDelta().isNull() || reports
        ? QPointF(event->angleDelta()) / wheelNotch * (reports ? 1 : QApplication::wheelScrollLines())
        : gridPoint(event->pixelDelta());
    // Rounds towards zero, so both directions behave alike: -1.5 gives -1 and leaves -0.5.
    const QPoint steps(int(m_wheelRest.x()), int(m_wheelRest.y()));
    m_wheelRest -= steps;

    if (!reports && !modes().alternateScreen)
        return scrollTo(top() - steps.y());
    // On the alternate screen, a program that doesn't follow the mouse gets arrow keys instead.
    for (int step = 0; step < std::abs(steps.y()); ++step) {
        if (reports)
            report(Mouse::Action::press, steps.y() > 0 ? Mouse::Button::wheelUp : Mouse::Button::wheelDown, *event);
        else
            onInput(terminal::encodeKey(steps.y() > 0 ? terminal::Key::up : terminal::Key::down, {}, modes()));
    }
    for (int step = 0; reports && step < std::abs(steps.x()); ++step)
        report(Mouse::Action::press, steps.x() > 0 ? Mouse::Button::wheelLeft : Mouse::Button::wheelRight, *event);
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    // The press has already gone to the program, so no menu opens over it.
    if (byMouse && m_drag == Drag::reporting)
        return;
    const auto link = byMouse ? TerminalText::link(*m_emulator, positionAt(event->pos())) : std::nullopt;
    Menu::open(this, event->globalPos(), [&](Menu& menu) {
        const auto item = [&](const QString& title, Command command, const Action& action, bool enabled) {
            // Needs a command with at least one key, and sets it on the action just added.
            menu.item(title, action, enabled).actions().last()->setShortcut(Shortcuts::keys(command).first());
        };
        if (link) {
            menu.item("Open Link", [this, link] { open(*link); })
                .item("Copy Link", [link] { Clipboard::copy(link->address.toString(QUrl::FullyEncoded)); })
                .separator();
        }
        // The program may write over the selection while the menu is open.
        item("Copy", Command::copy, [text = selectedText()] { Clipboard::copy(text); }, !m_selection.isEmpty());
        // The clipboard is read again when the item is chosen; only whether it is enabled is
        // settled here.
        item("Paste", Command::paste, [this] { paste(Clipboard::text()); }, !Clipboard::text().isEmpty());
    });
}

} // namespace lumvane
