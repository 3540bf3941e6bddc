/*
 * Describes how a terminal cell looks, in values without padding that can be compared as plain
 * bytes.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lumvane::terminal {

struct Color {
    enum class Kind : std::uint8_t { standard, indexed, rgb };

    Kind kind = Kind::standard;
    // Holds the index of an indexed colour, whose green and blue stay 0, so that equal colours
    // have equal bytes.
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color indexed(std::uint8_t index) { return {Kind::indexed, index, 0, 0}; }
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Kind::rgb, r, g, b}; }
    constexpr std::uint8_t index() const { return red; }

    bool operator==(const Color&) const = default;
};

// One bit each, so that they combine within the 8 bits of Style::attributes.
enum class Attribute : std::uint8_t {
    bold = 1,
    faint = 2,
    italic = 4,
    underline = 8,
    reverse = 16,
    hidden = 32,
    strike = 64,
};

// How a cell is drawn.
struct Style {
    Color foreground{};
    Color background{};
    // Together the two bit fields fill 32 bits, which leaves 24 for links: numbers up to 16777215.
    std::uint32_t attributes : 8 = 0;
    std::uint32_t link : 24 = 0; // see Emulator::link; 0 for none

    bool has(Attribute attribute) const { return attributes & static_cast<unsigned>(attribute); }
    void add(Attribute attribute) { attributes |= static_cast<unsigned>(attribute); }
    void remove(Attribute attribute) { attributes &= ~static_cast<unsigned>(attribute); }

    // Runs for every cell that scrolls away, where comparing field by field shows.
    bool operator==(const Style& other) const { return std::memcmp(this, &other, sizeof(Style)) == 0; }
};
// Stops the build when a new field brings padding, whose bytes memcmp would compare although they
// belong to no value.
static_assert(std::has_unique_object_representations_v<Style>);

} // namespace lumvane::terminal
