#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// Shows the view that `build` makes for the current key, and replaces it when the key changes. `build` may give
// nullptr for nothing.
class Switcher : public Widget<Switcher> {
public:
    template <class Key, class Build>
    Switcher(Key key, Build build)
    {
        onChange(
            this, key,
            [this, build](const auto& now) {
                // The old view ends first: its polls and tasks never overlap with those of the new one.
                delete std::exchange(m_shown, nullptr);
                const Child built = build(now);
                m_shown = built.widget();
                setContent(this, built);
            },
            Initially::call);
    }

    QWidget* shown() const { return m_shown; }

private:
    QWidget* m_shown = nullptr;
};

} // namespace lumvane
