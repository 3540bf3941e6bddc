#include "ui/kit/TextArea.h"

#include "base/Format.h"
#include "ui/kit/ThemeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>
#include <QtMath>

namespace lumvane {
namespace {

constexpr int longPiece = QTextFormat::UserObject + 1;
constexpr int pieceText = QTextFormat::UserProperty + 1;
constexpr QChar mark = QChar::ObjectReplacementCharacter;

QString longPieceText(const QTextFormat& format)
{
    return format.objectType() == longPiece ? format.property(pieceText).toString() : QString();
}

// The pieces' texts in the order of their marks; any other mark stands for itself.
QStringList markTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const bool isLong = piece.charFormat().objectType() == longPiece;
            for (const QChar c : piece.text()) {
                if (c == mark)
                    texts << (isLong ? longPieceText(piece.charFormat()) : QString(mark));
            }
        }
    }
    return texts;
}

QString writtenOut(const QTextDocument& document)
{
    const QString plain = document.toPlainText();
    if (!plain.contains(mark))
        return plain;
    const QStringList texts = markTexts(document);
    QString whole;
    qsizetype next = 0;
    for (const QChar c : plain) {
        if (c == mark)
            whole += texts.value(next++);
        else
            whole += c;
    }
    return whole;
}

QString pieceLabel(const QString& text)
{
    const qsizetype lines = text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
    return lines > 1 ? Format::decimal(double(lines), 0) + " lines of text"
                     : Format::decimal(double(text.size()), 0) + " characters of text";
}

// Draws a long piece's mark: a rounded tag that says how long the piece is.
class PieceMarks : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const QFontMetricsF metrics(static_cast<const QTextCharFormat&>(format).font());
        return {metrics.horizontalAdvance(pieceLabel(longPieceText(format))) + 2 * padding, metrics.height()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const QRectF tag = rect.adjusted(0, 1, 0, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::raised.resolved());
        painter->drawRoundedRect(tag, 4, 4);
        painter->setPen(Theme::muted.resolved());
        painter->setFont(static_cast<const QTextCharFormat&>(format).font());
        painter->drawText(tag, Qt::AlignCenter, pieceLabel(longPieceText(format)));
        painter->restore();
    }

private:
    static constexpr int padding = 6;
};

// Plain text goes in as it is, a long piece as one mark.
void insert(QTextCursor& cursor, const QString& text, const QFont& font)
{
    if (text.size() <= TextArea::mostLaidOut) {
        cursor.insertText(text, QTextCharFormat());
        return;
    }
    QTextCharFormat format;
    format.setObjectType(longPiece);
    format.setProperty(pieceText, text);
    format.setFont(font);
    cursor.insertText(QString(mark), format);
}

} // namespace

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
    document()->documentLayout()->registerHandler(longPiece, new PieceMarks(this));
    follow(Value<QString>(text), [](TextArea* area, const QString& now) { area->show(now); });
    // Qt wraps a placeholder, and a field of one line would lose its last words without a sign.
    Widgets::onEvent(viewport(), [this, placeholder](QEvent* event) {
        if (event->type() == QEvent::Paint && m_fewestLines == 1)
            setPlaceholderText(fontMetrics().elidedText(placeholder(), Qt::ElideRight, viewport()->width() - 2));
        return false;
    });
    connect(this, &QTextEdit::textChanged, this, [this, text] { text.set(this->text()); });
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

QString TextArea::text() const
{
    return writtenOut(*document());
}

// Through a cursor, so that the change can be undone, and quietly, since it came from the binding. What was added at
// the end goes in after what the field holds, which keeps its marks.
void TextArea::show(const QString& text)
{
    const QString held = this->text();
    if (held == text)
        return;
    const QSignalBlocker quiet(this);
    QTextCursor cursor(document());
    if (!held.isEmpty() && text.startsWith(held)) {
        cursor.movePosition(QTextCursor::End);
        insert(cursor, text.sliced(held.size()), font());
    } else {
        cursor.select(QTextCursor::Document);
        insert(cursor, text, font());
    }
    moveCursor(QTextCursor::End);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || source->text().size() <= mostLaidOut) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    insert(cursor, source->text(), font());
    ensureCursorVisible();
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(textCursor().selection());
    auto* data = new QMimeData;
    data->setText(writtenOut(selected));
    return data;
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

#include "TextArea.moc"
