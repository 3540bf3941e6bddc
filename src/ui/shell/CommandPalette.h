#pragma once

#include "ui/kit/FilterSheet.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

// Everything that the user can go to or start, in one list that typing narrows.
class CommandPalette : public FilterSheet {
public:
    // What the palette lists, and where it goes.
    using Needs = SessionAndWorkspaceNeeds;

    explicit CommandPalette(const Needs& needs);

    static QList<Entry> items(const Needs& needs, const QString& query);

    // Whether the characters of `query` occur in `text` in their order.
    static bool matches(const QString& text, const QString& query);
};

} // namespace lumvane
