#pragma once

#include "ui/kit/Modifiers.h"
#include "ui/kit/Shortcuts.h"
#include "ui/kit/TextStyle.h"

#include <QKeyEvent>

namespace lumvane {

// What TextField and TextArea share.
template <class Self, class Editor>
class Field : public Widget<Self, Editor> {
public:
    Self& mono() { return this->with(&QWidget::setFont, TextStyle::code.font()); }

    Self& fontSize(double points)
    {
        QFont font = this->font();
        font.setPixelSize(qRound(points));
        return this->with(&QWidget::setFont, font);
    }

    // Takes the focus when it is shown.
    Self& focused() { return this->with(Widgets::focusWhenShown); }

    // Return and the Send key submit. Without this, Return in a TextField goes on to the sheet's default button.
    Self& onSubmit(Action submit)
    {
        m_submit = std::move(submit);
        return this->self();
    }

protected:
    // The placeholder is also the accessible name.
    explicit Field(const Value<QString>& placeholder)
    {
        placeholder.follow(this, [this](const QString& now) {
            this->setPlaceholderText(now);
            this->setAccessibleName(now);
        });
    }

    void paintEvent(QPaintEvent* event) override { Editor::paintEvent(event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_submit && (Widgets::isReturn(event) || Shortcuts::matches(Command::send, event)))
            m_submit();
        else if (Shortcuts::matches(Command::copy, event))
            this->copy();
        else if (Shortcuts::matches(Command::paste, event))
            this->paste();
        else
            Editor::keyPressEvent(event);
    }

private:
    Action m_submit;
};

} // namespace lumvane
