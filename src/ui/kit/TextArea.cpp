#include "ui/kit/TextArea.h"

#include "base/Format.h"
#include "ui/kit/ThemeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <QTimer>
#include <QtMath>

namespace lumvane {
namespace {

constexpr int longLine = QTextFormat::UserObject + 1;
constexpr int lineText = QTextFormat::UserProperty + 1;
constexpr QChar mark = QChar::ObjectReplacementCharacter;

QString longLineText(const QTextFormat& format)
{
    return format.property(lineText).toString();
}

bool isBreakOrNoBreakSpace(char16_t code)
{
    // Without a branch, so that the compiler can look at many at once: U+2028 and U+2029, U+FDD0 and U+FDD1.
    return (int(code == QChar::Nbsp) | int((code & 0xfffe) == 0x2028) | int((code & 0xfffe) == 0xfdd0)) != 0;
}

// A document's characters as its plain text reads them: each break of a line a newline, a no-break space a space.
// Read first, as writing would copy a text of megabytes that most often holds none of them.
void asPlain(QString& text)
{
    int any = 0;
    for (const QChar c : std::as_const(text))
        any |= int(isBreakOrNoBreakSpace(c.unicode()));
    if (any == 0)
        return;
    for (QChar& c : text) {
        if (isBreakOrNoBreakSpace(c.unicode()))
            c = c == QChar::Nbsp ? u' ' : u'\n';
    }
}

// A text as the document keeps it: "\r\n", "\r" and the other breaks become "\n", a no-break space a space.
QString heldForm(QString text)
{
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    asPlain(text);
    return text;
}

// The texts of a document's marks, in their order; a mark that stands for no long line is itself.
QStringList markTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const bool isLong = piece.charFormat().objectType() == longLine;
            for (const QChar c : piece.text()) {
                if (c == mark)
                    texts << (isLong ? longLineText(piece.charFormat()) : QString(mark));
            }
        }
    }
    return texts;
}

// The plain text of a document, or of a part of it, with each mark in it written out.
QString writtenOut(QStringView plain, QStringList::const_iterator& texts)
{
    QString whole;
    whole.reserve(plain.size());
    qsizetype from = 0;
    for (qsizetype at = plain.indexOf(mark); at >= 0; at = plain.indexOf(mark, from)) {
        whole += plain.sliced(from, at - from);
        whole += *texts++;
        from = at + 1;
    }
    whole += plain.sliced(from);
    return whole;
}

QString lineLabel(const QString& text)
{
    return Format::decimal(double(text.size()), 0) + " characters of text";
}

// Draws a long line's mark: a rounded tag that says how long the line is.
class LineMarks : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // As tall as the letters above the baseline, so that its line is as tall as the others; it is drawn down to the
    // letters' bottom.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const QFontMetricsF metrics(static_cast<const QTextCharFormat&>(format).font());
        return {metrics.horizontalAdvance(lineLabel(longLineText(format))) + 2 * padding, metrics.ascent()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const QFont font = static_cast<const QTextCharFormat&>(format).font();
        const QRectF tag = rect.adjusted(0, 1, 0, QFontMetricsF(font).descent() - 1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::raised.resolved());
        painter->drawRoundedRect(tag, 4, 4);
        painter->setPen(Theme::muted.resolved());
        painter->setFont(font);
        painter->drawText(tag, Qt::AlignCenter, lineLabel(longLineText(format)));
        painter->restore();
    }

private:
    static constexpr int padding = 6;
};

// Lines go in as they are, each too long to lay out in a frame as one mark.
void insert(QTextCursor& cursor, const QString& text, const QFont& font)
{
    qsizetype plainFrom = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (end - start > TextArea::longestLine) {
            if (start > plainFrom)
                cursor.insertText(text.sliced(plainFrom, start - plainFrom), QTextCharFormat());
            QTextCharFormat format;
            format.setObjectType(longLine);
            format.setProperty(lineText, text.sliced(start, end - start));
            format.setFont(font);
            cursor.insertText(QString(mark), format);
            plainFrom = end;
        }
        start = end + 1;
    }
    if (plainFrom < text.size())
        cursor.insertText(text.sliced(plainFrom), QTextCharFormat());
}

} // namespace

TextArea::TextArea(const Value<QString>& placeholder, const Binding<QString>& text)
    : Field(placeholder)
{
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(8, 6, 8, 6);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    document()->documentLayout()->registerHandler(longLine, new LineMarks(this));
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::mirror);
    m_filling.setSingleShot(true);
    connect(&m_filling, &QTimer::timeout, this, &TextArea::putMore);
    follow(Value<QString>(text), [](TextArea* area, const QString& now) { area->show(now); });
    // Qt wraps a placeholder, and a field of one line would lose its last words without a sign.
    Widgets::onEvent(viewport(), [this, placeholder](QEvent* event) {
        if (event->type() == QEvent::Resize)
            hideCutLine();
        if (event->type() == QEvent::Paint && m_fewestLines == 1)
            setPlaceholderText(fontMetrics().elidedText(placeholder(), Qt::ElideRight, viewport()->width() - 2));
        return false;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this, text] { text.set(this->text()); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &QWidget::updateGeometry);
    connect(this, &QPlainTextEdit::updateRequest, this, &TextArea::hideCutLine);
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

int TextArea::lineHeight() const
{
    return qCeil(QFontMetricsF(font()).height());
}

int TextArea::heightOf(int lines) const
{
    return sizeFor(lines * lineHeight()).height();
}

// And a pixel more, without which the editor takes its top line for cut off and scrolls it away.
QSize TextArea::sizeFor(int textHeight) const
{
    return QSize(200, textHeight + 1).grownBy(viewportMargins());
}

// Lays out no more lines than the field shows at its tallest.
QSize TextArea::sizeHint() const
{
    const int line = lineHeight();
    const int tallest = m_mostLines * line;
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && height < tallest; block = block.next())
        height += layout->blockBoundingRect(block).height();
    return sizeFor(std::clamp(qCeil(height), m_fewestLines * line, tallest));
}

// The editor scrolls a block of several lines, wrapped or broken with Shift+Return, to the unrounded foot of the line
// above, while it spaces lines by their rounded height: a row of that line stays in sight at the top, where bits of
// its letters hang down. The viewport draws no line that is cut at its top.
void TextArea::hideCutLine()
{
    const QRect top = cursorRect(cursorForPosition({0, 0}));
    const int cut = top.top() < 0 ? std::clamp(top.bottom() + 1, 0, viewport()->height()) : 0;
    if (cut == 0) {
        if (!viewport()->mask().isEmpty())
            viewport()->clearMask();
        return;
    }
    const QRegion shown(0, cut, viewport()->width(), viewport()->height() - cut);
    if (viewport()->mask() != shown)
        viewport()->setMask(shown);
}

QSize TextArea::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

QString TextArea::text() const
{
    if (m_pending)
        return m_pending->whole;
    if (!m_held.contains(mark))
        return m_held;
    const QStringList texts = markTexts(*document());
    auto next = texts.cbegin();
    return writtenOut(m_held, next);
}

// Keeps the plain text with each change of the document, reading only what was added.
void TextArea::mirror(int position, int removed, int added)
{
    // Undone, say, while it fills: what is left of the text no longer has its place.
    if (m_pending && !m_putting)
        stopFilling();
    const int end = document()->characterCount() - 1;
    position = std::clamp(position, 0, int(m_held.size()));
    removed = std::clamp(removed, 0, int(m_held.size()) - position);
    QTextCursor range(document());
    range.setPosition(std::min(position, end));
    range.setPosition(std::clamp(position + added, 0, end), QTextCursor::KeepAnchor);
    QString now = range.selectedText();
    asPlain(now);
    m_held.replace(position, removed, now);
}

// Through a cursor, so that the change can be undone, and quietly, since it came from the binding. What was added at
// the end goes in after what the field holds, which keeps its marks. A long text replaces a long one at once, as
// taking it out through a cursor would stall: that change can't be undone.
void TextArea::show(const QString& text)
{
    const QString held = this->text();
    if (held == text)
        return;
    const QSignalBlocker quiet(this);
    const QString added = heldForm(text);
    if (!m_pending && !held.isEmpty() && added.startsWith(held)) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        put(cursor, added.sliced(held.size()));
        moveCursor(QTextCursor::End);
        return;
    }
    stopFilling();
    if (m_held.size() > mostAtOnce) {
        document()->clear();
        document()->setDocumentMargin(0);
        m_held.clear();
        put(QTextCursor(document()), added);
    } else {
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        put(cursor, added);
    }
    moveCursor(QTextCursor::End);
}

// A short text goes in at once; a longer one a part at a time, all in one step of undoing.
void TextArea::put(QTextCursor cursor, const QString& text)
{
    if (text.size() <= mostAtOnce) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        insert(cursor, text, font());
        cursor.endEditBlock();
        return;
    }
    stopFilling();
    const bool replacing = cursor.hasSelection();
    if (replacing)
        cursor.removeSelectedText();
    // The whole is known now, and is what the field holds from here on.
    const QStringList texts = m_held.contains(mark) ? markTexts(*document()) : QStringList();
    auto next = texts.cbegin();
    const QStringView before = QStringView(m_held).first(cursor.position());
    const QStringView after = QStringView(m_held).sliced(cursor.position());
    QString whole = text;
    if (!before.isEmpty() || !after.isEmpty())
        whole = writtenOut(before, next) + text + writtenOut(after, next);
    m_pending = Pending{cursor, text, std::move(whole)};
    setReadOnly(true);
    const QScopedValueRollback putting(m_putting, true);
    if (replacing)
        m_pending->cursor.joinPreviousEditBlock();
    else
        m_pending->cursor.beginEditBlock();
    putPart(m_pending->cursor);
    m_pending->cursor.endEditBlock();
    m_filling.start();
}

void TextArea::putMore()
{
    if (!m_pending)
        return;
    const QSignalBlocker quiet(this);
    {
        const QScopedValueRollback putting(m_putting, true);
        m_pending->cursor.joinPreviousEditBlock();
        putPart(m_pending->cursor);
        m_pending->cursor.endEditBlock();
    }
    if (m_pending->done == m_pending->text.size())
        stopFilling();
    else
        m_filling.start();
}

// A part ends after a line, unless the line is a long one that goes in as its mark.
void TextArea::putPart(QTextCursor& cursor)
{
    Pending& pending = *m_pending;
    const QStringView rest = QStringView(pending.text).sliced(pending.done);
    qsizetype cut = rest.size() <= mostAtOnce ? rest.size() : rest.first(mostAtOnce).lastIndexOf(u'\n') + 1;
    if (cut == 0) {
        const qsizetype end = rest.indexOf(u'\n', mostAtOnce);
        cut = end < 0 ? rest.size() : end + 1;
    }
    const QString part = rest.first(cut).toString();
    pending.done += cut;
    insert(cursor, part, font());
}

void TextArea::stopFilling()
{
    if (!m_pending)
        return;
    m_pending.reset();
    m_filling.stop();
    setReadOnly(false);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    const QString text = heldForm(source->text());
    put(textCursor(), text);
    ensureCursorVisible();
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    QString plain = selection.selectedText();
    asPlain(plain);
    QStringList texts;
    if (plain.contains(mark)) {
        const QStringList all = markTexts(*document());
        const qsizetype before = QStringView(m_held).first(selection.selectionStart()).count(mark);
        texts = all.mid(before);
    }
    auto next = texts.cbegin();
    auto* data = new QMimeData;
    data->setText(texts.isEmpty() ? plain : writtenOut(plain, next));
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
    return QPlainTextEdit::event(event);
}

} // namespace lumvane

#include "TextArea.moc"
