#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// A heading that folds what stands under it, with controls at its far end.
class SidebarSection : public View {
public:
    SidebarSection(const QString& title, const Child& content, const Child& controls = {});

    // Each row of the sidebar's list is inset one point above and below.
    static constexpr int rowInset = 1;
    static constexpr int rowGap = 2 * rowInset;

    // The blue action of a heading.
    static Child action(const QString& title, const QString& help, Action run);
    // Says why a list is empty; no room is taken without a text.
    static Child hint(const Value<QString>& text);
};

} // namespace lumvane
