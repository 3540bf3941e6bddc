#include "ui/kit/Alert.h"

#include "ui/kit/Text.h"

namespace lumvane {

Alert::Alert(const Value<QString>& title, const Value<QString>& message)
{
    title.follow(this, [this](const QString& now) { setAccessibleName(now); });
    setBody(Column{
        make<Text>(title, TextStyle::heading),
        make<Text>(message).muted().lineSpacing(2).selectable(),
        m_fields.padding(0, 4, 0, 0),
        m_buttons.alignRight().fillWidth().padding(0, 10, 0, 0),
    }
                .padding(20)
                .fixedWidth(420));
}

Alert& Alert::field(const Child& field)
{
    m_fields.add(field);
    return *this;
}

Alert& Alert::button(const Value<QString>& title, Action action)
{
    Button& added = make<Button>(title, dismissing(std::move(action)));
    return prepend(m_order.isEmpty() ? added.primary().byDefault() : added);
}

Alert& Alert::destructive(const Value<QString>& title, Action action)
{
    return prepend(make<Button>(title, dismissing(std::move(action))).danger());
}

Alert& Alert::cancel(const Value<QString>& title)
{
    return prepend(cancelButton(title));
}

Alert& Alert::prepend(Button& button)
{
    m_buttons.add(button.minWidth(72));
    m_order.prepend(&button);
    static_cast<ItemLayout*>(m_buttons.widget()->layout())->setOrder(m_order);
    return *this;
}

void confirm(QWidget* from, const QString& title, const QString& message, const QString& verb, Action action,
             Danger danger)
{
    Alert& alert = make<Alert>(title, message);
    (danger == Danger::destructive ? alert.destructive(verb, action) : alert.button(verb, action)).cancel().open(from);
}

} // namespace lumvane
