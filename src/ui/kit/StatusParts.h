#pragma once

#include "ui/kit/Stack.h"
#include "ui/kit/Text.h"

// The small parts that tell how something stands.
namespace lumvane {

// A square light. Coral, grass and gold show in their bright tones.
class StatusLight : public View {
public:
    explicit StatusLight(const Value<Color>& color, int side = 8);

    // Marks a light whose subject is busy. It is drawn the same either way, so a page of lights never flickers.
    StatusLight& pulsing(const Value<bool>& pulsing);
    bool pulses() const { return m_pulsing; }

private:
    bool m_pulsing = false;
};

// A word on a capsule of its own colour.
class StatusTag : public Text {
public:
    StatusTag(const Value<QString>& text, const Value<Color>& color);
};

// A caption in pixel capitals above a group of rows.
class SectionLabel : public Text {
public:
    explicit SectionLabel(const Value<QString>& text);
};

// One sentence of failure. It takes no room while there is none.
class ErrorLine : public Text {
public:
    explicit ErrorLine(const Value<std::optional<QString>>& text);
};

// A hairline across its Column, or down its Row.
class Divider : public View {
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal);
};

} // namespace lumvane
