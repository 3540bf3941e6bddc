#pragma once

#include "ui/kit/Sheet.h"

namespace lumvane {

// A title, a message and buttons, each of which closes it before it acts.
class Alert : public Sheet {
public:
    explicit Alert(const Value<QString>& title, const Value<QString>& message = {});

    // Puts a field, or anything else, below the message.
    Alert& field(const Child& field);
    // Buttons line up from the right. The first is the one that Return presses, unless it is destructive.
    Alert& button(const Value<QString>& title, Action action = {});
    // Does what the alert asks about, as `button` does; it takes a click only once it has stood still in sight.
    Alert& confirming(const Value<QString>& title, Action action);
    // Removes or runs what the alert shows: it too waits to have stood still in sight.
    Alert& destructive(const Value<QString>& title, Action action);
    Alert& cancel(const Value<QString>& title = "Cancel");
    // Goes away once there is nothing left to ask about, such as when a rescan no longer finds what it names.
    Alert& closesWhen(std::function<bool()> moot);

private:
    Alert& prepend(Button& button);

    Column m_fields{};
    Row m_buttons{};
    QList<QWidget*> m_order;
};

enum class Danger { none, destructive };

// Asks before `action` runs. Words that follow what they name change with it, and the question goes once `moot`.
void confirm(QWidget* from, const Value<QString>& title, const Value<QString>& message, const Value<QString>& verb,
             Action action, Danger danger = Danger::destructive, std::function<bool()> moot = {});

} // namespace lumvane
