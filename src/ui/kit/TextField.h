#pragma once

#include "ui/kit/Modifiers.h"

#include <QLineEdit>

namespace lumvane {

// A field of one line. Its placeholder is its accessible name.
class TextField : public Widget<TextField, QLineEdit> {
public:
    TextField(const Value<QString>& placeholder, const Binding<QString>& text);

    // Without its frame.
    TextField& plain();
    TextField& secure();
    TextField& mono();
    TextField& fontSize(int points);
    // Takes the focus when it is shown.
    TextField& focused();
    // Without this, Return goes on to the sheet's default button.
    TextField& onSubmit(Action submit);

protected:
    void paintEvent(QPaintEvent* event) override { QLineEdit::paintEvent(event); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    Action m_submit;
};

} // namespace lumvane
