#include "ui/kit/TextArea.h"

#include "ui/kit/ThemeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QtMath>

namespace lumvane {

TextArea::TextArea(const Value<QString>& placeholder, const Binding<QString>& text)
    : Field(placeholder)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(8, 6, 8, 6);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    follow(Value<QString>(text), [](TextArea* area, const QString& now) {
        if (area->toPlainText() == now)
            return;
        // Through a cursor, so that the change can be undone, and quietly, since it came from the binding.
        const QSignalBlocker quiet(area);
        QTextCursor cursor(area->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(now);
        area->moveCursor(QTextCursor::End);
    });
    // Qt wraps a placeholder, and a field of one line would lose its last words without a sign.
    Widgets::onEvent(viewport(), [this, placeholder](QEvent* event) {
        if (event->type() == QEvent::Paint && m_fewestLines == 1)
            setPlaceholderText(fontMetrics().elidedText(placeholder(), Qt::ElideRight, viewport()->width() - 2));
        return false;
    });
    connect(this, &QTextEdit::textChanged, this, [this, text] { text.set(toPlainText()); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &QWidget::updateGeometry);
}

TextArea& TextArea::lines(int fewest, int most)
{
    m_fewestLines = fewest;
    m_mostLines = most;
    return with(&QWidget::updateGeometry);
}

TextArea& TextArea::plain()
{
    m_framed = false;
    setViewportMargins({});
    return *this;
}

TextArea& TextArea::outline(const Decoration& line)
{
    m_outline = line;
    return with(qOverload<>(&QWidget::update));
}

TextArea& TextArea::onKey(std::function<bool(const QKeyEvent*)> pressed)
{
    m_pressed = std::move(pressed);
    return *this;
}

QSize TextArea::sizeHint() const
{
    const int line = qCeil(QFontMetricsF(font()).height());
    const int height = std::clamp(qCeil(document()->size().height()), m_fewestLines * line, m_mostLines * line);
    return QSize(200, height).grownBy(viewportMargins());
}

QSize TextArea::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

bool TextArea::isComposing() const
{
    return !textCursor().block().layout()->preeditAreaText().isEmpty();
}

bool TextArea::event(QEvent* event)
{
    // Here, because Tab never reaches keyPressEvent.
    if (event->type() == QEvent::KeyPress && m_pressed && !isComposing() && m_pressed(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    if (event->type() == QEvent::Paint && m_framed) {
        QPainter painter(this);
        m_outline.value_or(ThemeStyle::field(hasFocus())).paint(painter, rect());
        if (m_outline)
            paintFocusRing(painter, this, m_outline->radius);
    }
    return QTextEdit::event(event);
}

} // namespace lumvane
