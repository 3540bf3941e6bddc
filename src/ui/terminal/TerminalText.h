#pragma once

#include "terminal/Emulator.h"

#include <QUrl>

#include <optional>

// Finds words, lines and links in a terminal. All of them run on where a long line was wrapped.
namespace lumvane::TerminalText {

// From one cell up to, but without, another.
struct Span {
    terminal::Position from{};
    terminal::Position to{};

    bool isEmpty() const { return from >= to; }
    bool operator==(const Span&) const = default;
};

struct Link {
    Span span;
    QUrl address;
    QString text; // as it reads on screen

    bool operator==(const Link&) const = default;
};

// A path or an address is one word.
Span word(const terminal::Emulator& terminal, terminal::Position at);
Span line(const terminal::Emulator& terminal, terminal::Position at);

// A written address, or text that the program marked as a link. Only http and https count.
std::optional<Link> link(const terminal::Emulator& terminal, terminal::Position at);

// Whether the text of a link shows an address on another host than the one that it opens.
bool misleads(const Link& link);

} // namespace lumvane::TerminalText
