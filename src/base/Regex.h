#pragma once

#include <QRegularExpression>

#include <optional>

namespace lumvane {

// A regular expression whose classes know Unicode. Keep it in a `static const`: compiling is the costly part.
class Regex : public QRegularExpression {
public:
    explicit Regex(const QString& pattern, PatternOptions options = NoPatternOption);

    bool foundIn(const QString& text) const { return match(text).hasMatch(); }

    // For validators: unlike "^…$" it accepts no final newline.
    bool matchesWhole(const QString& text) const { return m_whole.match(text).hasMatch(); }

    // A group of the first match; nothing when there is no match or the group took no part.
    std::optional<QString> capture(const QString& text, int group = 1) const;

private:
    QRegularExpression m_whole;
};

} // namespace lumvane
