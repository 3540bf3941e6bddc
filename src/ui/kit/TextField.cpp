#include "ui/kit/TextField.h"

#include "ui/kit/Shortcuts.h"

#include <QKeyEvent>

namespace lumvane {

TextField::TextField(const Value<QString>& placeholder, const Binding<QString>& text)
{
    setMaxLength(std::numeric_limits<int>::max());
    named(placeholder).follow(placeholder, &QLineEdit::setPlaceholderText);
    follow(Value<QString>(text), [](TextField* field, const QString& now) {
        if (field->text() != now)
            field->setText(now);
    });
    connect(this, &QLineEdit::textEdited, this, [text](const QString& now) { text.set(now); });
}

TextField& TextField::plain()
{
    setFrame(false);
    return *this;
}

TextField& TextField::secure()
{
    setEchoMode(QLineEdit::Password);
    return *this;
}

TextField& TextField::mono()
{
    setFont(Theme::mono(12));
    return *this;
}

TextField& TextField::fontSize(int points)
{
    return with(Widgets::setFontSize, points);
}

TextField& TextField::focused()
{
    return with(Widgets::focusWhenShown);
}

TextField& TextField::onSubmit(Action submit)
{
    m_submit = std::move(submit);
    return *this;
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (m_submit && (Widgets::isReturn(event) || Shortcuts::matches(Command::send, event)))
        m_submit();
    else if (Shortcuts::matches(Command::copy, event))
        copy();
    else if (Shortcuts::matches(Command::paste, event))
        paste();
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace lumvane
