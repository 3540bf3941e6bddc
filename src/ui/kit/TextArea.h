#pragma once

#include "ui/kit/Modifiers.h"

#include <QTextEdit>

namespace lumvane {

// A field for plain text that grows with it and then scrolls. Its placeholder is its accessible name.
class TextArea : public Widget<TextArea, QTextEdit> {
public:
    TextArea(const Value<QString>& placeholder, const Binding<QString>& text);

    // One to six unless set.
    TextArea& lines(int fewest, int most);
    // Without its frame, as inside a `messageField()`.
    TextArea& plain();
    TextArea& mono();
    TextArea& fontSize(int points);
    // Takes the focus when it is shown.
    TextArea& focused();
    // Return and the Send key submit; Shift+Return breaks the line.
    TextArea& onSubmit(Action submit);
    // Sees each key first, unless an input method is composing. An answer of true uses the key up.
    TextArea& onKey(std::function<bool(const QKeyEvent*)> pressed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override { QTextEdit::paintEvent(event); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isComposing() const;

    int m_fewestLines = 1;
    int m_mostLines = 6;
    bool m_framed = true;
    Action m_submit;
    std::function<bool(const QKeyEvent*)> m_pressed;
};

} // namespace lumvane
