#pragma once

#include <QString>

#include <optional>

namespace lumvane {

// The answer to a side question, as far as it has come.
struct SideAnswer {
    QString text;
    std::optional<QString> thread; // the copy of the session that answers
    std::optional<QString> failure;
    bool finished = false;

    // Takes in one line of Claude Code's or Codex's JSON output. What it doesn't know changes nothing.
    void read(const QByteArray& line);

    bool operator==(const SideAnswer&) const = default;
};

} // namespace lumvane
