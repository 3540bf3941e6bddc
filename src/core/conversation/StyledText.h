#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumvane {

// Text with inline styling, as spans of which no two neighbours look alike.
struct StyledText {
    struct Style {
        bool emphasis = false;
        bool strong = false;
        bool code = false;
        bool strikethrough = false;
        std::optional<QString> link = {}; // as it was written: an address or a path

        bool operator==(const Style&) const = default;
    };

    struct Span {
        QString text;
        Style style;

        bool operator==(const Span&) const = default;
    };

    QList<Span> spans;

    static StyledText unstyled(const QString& text);

    void append(const QString& text, const Style& style);
    QString plain() const;

    bool operator==(const StyledText&) const = default;
};

} // namespace lumvane
