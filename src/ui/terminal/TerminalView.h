#pragma once

#include "terminal/Emulator.h"
#include "terminal/Input.h"
#include "ui/kit/Modifiers.h"
#include "ui/terminal/TerminalRenderer.h"
#include "ui/terminal/TerminalText.h"

#include <QDeadlineTimer>
#include <QTimer>

class QScrollBar;
class QSinglePointEvent;

namespace lumvane {

// A terminal on screen: it shows the bytes that it is fed, and turns keys, pastes and the mouse into bytes for the
// program. It answers none of the program's queries, because the runtime does.
class TerminalView : public Widget<TerminalView> {
public:
    explicit TerminalView(const Value<double>& fontSize);

    std::function<void(std::string_view bytes)> onInput = [](std::string_view) { };
    std::function<void()> onGridChange = [] { };

    void feed(QByteArrayView bytes);
    // Forgets the screen, the history and every mode.
    void reset();
    void paste(const QString& text);
    // An ended terminal takes no typing, so Tab moves on from it as from any other control.
    void setEnded(bool ended) { m_ended = ended; }

    // In columns and rows; at least 20 by 5.
    QSize grid() const { return {m_emulator->columns(), m_emulator->rows()}; }
    QRect cellRect(int row, int column) const;
    const terminal::Emulator& emulator() const { return *m_emulator; }
    // The rows in view, without the blanks at their ends.
    QString visibleText() const;
    QString selectedText() const;

    QSize sizeHint() const override { return {800, 500}; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // TerminalViewInput.cpp
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    using LineNumber = terminal::LineNumber;

    bool m_ended = false;
    using Span = TerminalText::Span;

    enum class Unit { character, word, line };

    // The run of clicks that began the selection.
    struct Click {
        QPoint place;
        QDeadlineTimer repeatsUntil;
        Unit unit = Unit::character;
        Span anchor{};
    };

    // What the pointer does until its button is released.
    enum class Drag { none, selecting, reporting };

    const terminal::Modes& modes() const { return m_emulator->modes(); }
    void startEmulator(QSize grid);
    void fit();

    LineNumber top() const;
    LineNumber oldestLine() const;
    void scrollTo(LineNumber line);

    void scheduleFrame();
    void showFrame();
    void updateRow(LineNumber line);
    void updateScrollBar();
    void restartBlinking();
    terminal::Position caretPosition() const;
    TerminalRenderer::Marks marks(LineNumber line) const;
    void paintComposition(QPainter& painter);

    bool takesKey(const QKeyEvent& event) const;
    bool runsOwnKey(const QKeyEvent& event);
    void type(const std::string& bytes);
    void copy() const;

    QPointF gridPoint(QPointF point) const;
    terminal::Position positionAt(QPointF point) const;
    bool reportsMouse(Qt::KeyboardModifiers held) const;
    void report(terminal::MouseEvent::Action action, terminal::MouseEvent::Button button,
                const QSinglePointEvent& event);
    Span unitAt(QPointF point) const;
    void beginSelection(const QMouseEvent& event);
    void extendSelection();
    void select(const Span& span);
    void hover(const std::optional<TerminalText::Link>& link, Qt::KeyboardModifiers held = {});
    void open(const TerminalText::Link& link);

    double m_fontSize = 0;
    std::optional<TerminalRenderer> m_renderer;
    std::optional<terminal::Emulator> m_emulator;
    QScrollBar* m_scrollBar;
    std::optional<LineNumber> m_scrolledTo; // nothing while the view follows the output

    QTimer m_frame; // runs from one frame to the earliest time for the next
    bool m_changed = false;
    std::optional<QDeadlineTimer> m_heldUntil; // while the program is drawing a frame
    LineNumber m_shownTop = 0;
    terminal::Position m_shownCaret;
    terminal::Modes m_shownModes;
    QTimer m_blinker;
    bool m_blinkedOff = false;
    QString m_composition; // what an input method has not committed yet

    Drag m_drag = Drag::none;
    Click m_click;
    QPointF m_pointer;
    QTimer m_edgeScroller;
    Span m_selection;
    QString m_selectionWas; // a selection ends when the program writes other text under it
    std::optional<TerminalText::Link> m_link;
    QPointF m_wheelRest;
};

} // namespace lumvane
