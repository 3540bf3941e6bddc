/*
 * Keeps a one-line edit and a bound string equal in both directions.
 */
#include "ui/kit/TextField.h"

namespace lumvane {

TextField::TextField(const Value<QString>& placeholder, const Binding<QString>& text)
    : Field(placeholder)
{
    setMaxLength(std::numeric_limits<int>::max());
    // Writing an equal text again would move the cursor to the end, so the echo of the user's own
    // typing is dropped.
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

} // namespace lumvane
