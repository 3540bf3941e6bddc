#pragma once

#include "ui/kit/Field.h"

#include <QTextEdit>

namespace lumvane {

// A field for plain text that grows with it and then scrolls. Shift+Return always breaks the line.
// A piece too long to lay out in a frame, pasted or given, stands in it as one mark, which its text holds whole.
class TextArea : public Field<TextArea, QTextEdit> {
public:
    static constexpr qsizetype mostLaidOut = 4'096;

    TextArea(const Value<QString>& placeholder, const Binding<QString>& text);

    // What the field holds, its long pieces written out.
    QString text() const;

    // One to six unless set.
    TextArea& lines(int fewest, int most);
    // Without its frame, as inside a `messageField()`.
    TextArea& plain();
    // With only this line around it, in place of the field's frame.
    TextArea& outline(const Decoration& line);
    // Sees each key first, unless an input method is composing. An answer of true uses the key up.
    TextArea& onKey(std::function<bool(const QKeyEvent*)> pressed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool isComposing() const;
    void show(const QString& text);

    int m_fewestLines = 1;
    int m_mostLines = 6;
    bool m_framed = true;
    std::optional<Decoration> m_outline;
    std::function<bool(const QKeyEvent*)> m_pressed;
};

} // namespace lumvane
