#pragma once

#include "ui/kit/Stack.h"
#include "ui/kit/Text.h"

namespace lumvane {

// A section of a page: a narrow title at the left, its rows at the right, and a hairline below.
class Band : public View {
public:
    Band(const Value<QString>& title, const Child& content);
};

// A title and an explanation, with a control at the trailing edge.
class BandRow : public View {
public:
    BandRow(const Value<QString>& title, const Value<QString>& detail, const Child& action = {});

    // Keeps the title and the detail to a line each, as for a name and a path: cut at the end and in the middle,
    // and then whole in a tip.
    BandRow& oneLine();

private:
    Text* m_title;
    Text* m_detail;
};

// A section of a form: a heading above a card of rows with hairlines between them.
Stack formSection(const Value<QString>& title, std::initializer_list<Child> rows);
// The inset of a form section's heading and rows from the sides of its card.
inline constexpr int formCardPadding = 12;

} // namespace lumvane
