#pragma once

#include "ui/kit/FilterSheet.h"

namespace lumvane {

class AppModel;

// Everything that the user can go to or start, in one list that typing narrows.
class CommandPalette : public FilterSheet {
public:
    explicit CommandPalette(AppModel& model);

    static QList<Entry> items(AppModel& model, const QString& query);

    // Whether the characters of `query` occur in `text` in their order.
    static bool matches(const QString& text, const QString& query);
};

} // namespace lumvane
