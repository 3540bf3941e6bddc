#pragma once

#include "ui/kit/Field.h"

#include <QPlainTextEdit>
#include <QTimer>

namespace lumvane {

// A field for plain text that grows with it and then scrolls. Shift+Return always breaks the line.
// Only the lines in sight are laid out, so it holds any amount of text. A text of more than `mostAtOnce` characters,
// pasted or given, goes in over the next turns of the event loop, while the field takes no typing; what the field
// holds is the whole text from the start. A line too long to lay out in a frame stands in it as one mark that says
// its length, which holds the line whole.
class TextArea : public Field<TextArea, QPlainTextEdit> {
public:
    static constexpr qsizetype longestLine = 4'096;
    static constexpr qsizetype mostAtOnce = 16'384;

    TextArea(const Value<QString>& placeholder, const Binding<QString>& text);

    // What the field holds, its long lines written out.
    QString text() const;
    // Whether part of a long text still waits to go in.
    bool isFilling() const { return m_pending.has_value(); }

    // One to six unless set.
    TextArea& lines(int fewest, int most);
    // Without its frame, as inside a `messageField()`.
    TextArea& plain();
    // With only this line around it, in place of the field's frame.
    TextArea& outline(const Decoration& line);
    // Sees each key first, unless an input method is composing. An answer of true uses the key up.
    TextArea& onKey(std::function<bool(const QKeyEvent*)> pressed);

    // The height at which it shows `lines` whole lines.
    int heightOf(int lines) const;
    int lineHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The rest of a long text, which goes in at the cursor a part at a time.
    struct Pending {
        QTextCursor cursor;
        QString text;
        QString whole;
        qsizetype done = 0;
    };

    QSize sizeFor(int textHeight) const;
    bool isComposing() const;
    void hideCutLine();
    void show(const QString& text);
    void put(QTextCursor cursor, const QString& text);
    void putMore();
    void putPart(QTextCursor& cursor);
    void stopFilling();
    void mirror(int position, int removed, int added);

    int m_fewestLines = 1;
    int m_mostLines = 6;
    bool m_framed = true;
    std::optional<Decoration> m_outline;
    std::function<bool(const QKeyEvent*)> m_pressed;
    // The document's text as plain text, kept with each change so that reading it costs nothing.
    QString m_held;
    std::optional<Pending> m_pending;
    bool m_putting = false;
    QTimer m_filling;
};

} // namespace lumvane
