/*
 * Offers two controls that choose one of several values through a binding. Both find the choice by
 * comparing values with ==, and a pick writes the new value to the binding. Picker reads its
 * options inside its callbacks, while Segmented builds its row once, from the list given to its
 * constructor.
 */
#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Text.h"

namespace lumvane {

template <class T>
struct Option {
    T value;
    QString title;
    bool enabled = true;
};

template <class T>
using Options = QList<Option<T>>;

// A pop-up menu that shows the chosen option. `name` is for screen readers.
template <class T>
class Picker : public Button {
public:
    Picker(const QString& name, const Binding<T>& chosen, const Value<Options<T>>& options)
        : Button([chosen, options] {
            // The named copy keeps the list alive while `found` points into it. A chosen value
            // that no option holds gives an empty title, and of options with equal values the
            // first gives it.
            const Options<T> all = options();
            const auto found = std::ranges::find(all, chosen(), &Option<T>::value);
            return found == all.end() ? QString() : found->title;
        })
    {
        named(name).menu([chosen, options](Menu& menu) {
            for (const Option<T>& option : options())
                menu.check(option.title, option.value == chosen(), [=] { chosen.set(option.value); }, option.enabled);
        });
    }
};

// A few options side by side, one of them chosen. With a Switcher below, it makes tabs.
template <class T>
class Segmented : public View {
public:
    Segmented(const Binding<T>& chosen, const Options<T>& options)
    {
        Row row{};
        for (const Option<T>& option : options) {
            // Handed on as a function, not as a result, with its own copies of the binding and the
            // option, so it can still be run after the loop has ended.
            const auto isChosen = [=] { return chosen() == option.value; };
            const auto ink = [=] { return isChosen() ? Theme::ink : Theme::muted; };
            row.add(make<Clickable>(make<Text>(option.title, TextStyle::compact)
                                        .medium()
                                        .color(ink)
                                        .lines(1)
                                        .padding(Space::rows, Space::beside),
                                    [=] { chosen.set(option.value); })
                        .selected(isChosen)
                        .rounded(Corner::control)
                        .enabledWhen(option.enabled));
        }
        row.spacing(Space::stacked).attachTo(this);
        rigid().padding(Space::stacked).fillColor(Theme::panel, Corner::row).border(Theme::line);
    }
};

} // namespace lumvane
