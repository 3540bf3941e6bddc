#pragma once

#include "core/conversation/StyledText.h"

#include <variant>

namespace lumvane {

struct MarkdownTable {
    enum class Side { leading, center, trailing };

    QList<Side> sides;
    QList<QList<StyledText>> rows; // the header first; each has a cell for every side

    bool operator==(const MarkdownTable&) const = default;
};

// One thing to draw of a message, and where it stands in the message's lists and quotes.
struct MarkdownBlock {
    struct Heading {
        int level = 1;
        StyledText text;

        bool operator==(const Heading&) const = default;
    };

    struct Code {
        std::optional<QString> language;
        QString code;

        bool operator==(const Code&) const = default;
    };

    struct Image {
        QString address; // as it was written
        QString alt;

        bool operator==(const Image&) const = default;
    };

    struct Rule {
        bool operator==(const Rule&) const = default;
    };

    using Kind = std::variant<StyledText, Heading, Code, MarkdownTable, Image, Rule>;

    Kind kind;
    int depth = 0; // how many list items enclose it
    std::optional<QString> marker = {}; // "•" or "2.", on the first block of an item
    bool quoted = false;

    // The content when it is of this kind, else null.
    template <typename Content>
    const Content* as() const
    {
        return std::get_if<Content>(&kind);
    }

    bool operator==(const MarkdownBlock&) const = default;
};

} // namespace lumvane
