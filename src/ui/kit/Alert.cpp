/*
 * Puts together a sheet with a title, a message, optional fields and a line of buttons. Each kind
 * of button ends in prepend(), which sets its place and widens the sheet if need be. The order of
 * calls matters, since m_order tells which button came first and whether one is already the
 * default.
 */
#include "ui/kit/Alert.h"

#include "base/Lists.h"
#include "base/Watch.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Text.h"

namespace lumvane {
namespace {

constexpr int usualWidth = 420;
constexpr int inset = 20;
constexpr int buttonGap = 8;

} // namespace

Alert::Alert(const Value<QString>& title, const Value<QString>& message)
{
    title.follow(this, [this](const QString& now) { setAccessibleName(now); });
    setBody(Column{
        make<Text>(title, TextStyle::heading),
        make<Text>(message).muted().lineSpacing(2).selectable(),
        m_fields.padding(0, Space::beside, 0, 0),
        m_buttons.spacing(buttonGap).alignRight().fillWidth().padding(0, Space::rows, 0, 0),
    }
                .padding(inset)
                .fixedWidth(usualWidth));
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

Alert& Alert::confirming(const Value<QString>& title, Action action)
{
    Button& added = make<DecideButton>(title, dismissing(std::move(action)));
    return prepend(m_order.isEmpty() ? added.primary().byDefault() : added);
}

// Never made the default, even when it comes first. Since it still fills m_order, a button() added
// after it is not the default either.
Alert& Alert::destructive(const Value<QString>& title, Action action)
{
    return prepend(make<DecideButton>(title, dismissing(std::move(action))).danger());
}

Alert& Alert::cancel(const Value<QString>& title)
{
    Button& added = cancelButton(title);
    // The cast holds because prepend() takes only a Button, and nothing else fills m_order. After
    // destructive() alone there is no default, so Return falls to Cancel.
    const auto isDefault = [](const QWidget* button) { return static_cast<const Button*>(button)->isDefault(); };
    return prepend(std::ranges::any_of(m_order, isDefault) ? added : added.byDefault());
}

Alert& Alert::prepend(Button& button)
{
    m_buttons.add(button.minWidth(Width::alertButton));
    // The row holds buttons in the order they were added, while m_order is the reverse and decides
    // how they lie: a verb followed by Cancel gives Cancel, then the verb at the right.
    m_order.prepend(&button);
    static_cast<ItemLayout*>(m_buttons.widget()->layout())->setOrder(m_order);
    // A button's title is never cut: it says what will happen.
    const int needed = Lists::sum(m_order, [](const QWidget* each) {
        return std::max(each->sizeHint().width(), each->minimumWidth()) + buttonGap;
    });
    // Each button counted a gap, so one is taken off. Three buttons of 140 need 3 * 148 - 8 + 40 =
    // 476, and the sheet grows from 420 to that.
    m_buttons.widget()->parentWidget()->setFixedWidth(std::max(usualWidth, needed - buttonGap + 2 * inset));
    return *this;
}

Alert& Alert::closesWhen(std::function<bool()> moot)
{
    watch(this, [this, moot = std::move(moot)] {
        if (moot())
            dismiss();
    });
    return *this;
}

void confirm(QWidget* from, const Value<QString>& title, const Value<QString>& message, const Value<QString>& verb,
             Action action, Danger danger, std::function<bool()> moot)
{
    Alert& alert = make<Alert>(title, message);
    (danger == Danger::destructive ? alert.destructive(verb, action) : alert.confirming(verb, action)).cancel();
    // An empty std::function throws when called, so it is not watched.
    if (moot)
        alert.closesWhen(std::move(moot));
    alert.open(from);
}

} // namespace lumvane
