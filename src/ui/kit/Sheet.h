#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/Overlay.h"

namespace lumvane {

// A dialog in the middle of its dimmed window. Subclass it and call `setForm`, or `setBody` for a look of your own.
class Sheet : public Overlay {
public:
    // The usual look: a pixel title, the fields, and the buttons at the bottom right, `spacing` apart.
    void setForm(const Value<QString>& title, int width, const Child& fields, std::initializer_list<Child> buttons,
                 int spacing = 14);
    // A button that only dismisses the sheet.
    Button& cancelButton(const Value<QString>& title = "Cancel");

protected:
    QPoint place(QSize size) const override;
    bool hasLetters() const override { return true; }
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumvane
