#pragma once

#include "terminal/Style.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane::terminal {

struct Cell {
    static constexpr char32_t firstCluster = 0x110000;

    std::uint32_t code : 24 = ' '; // a code point, unless isCluster(): then ask Line::characters
    std::uint32_t width : 8 = 1; // 2 for a wide character, 0 for the cell that it covers
    Style style{};

    bool isCluster() const { return code >= firstCluster; }
    bool isSpace() const { return code == ' ' && width == 1; }
    bool isBlank() const { return isSpace() && style == Style{}; }
};

// One row of cells. It stores them up to the last one written; those further right are blank.
class Line {
public:
    bool wrapped = false; // the text goes on in the next line

    int size() const { return m_size; }
    std::span<const Cell> cells() const { return {m_cells.data(), static_cast<std::size_t>(m_size)}; }
    Cell at(int column) const { return column >= 0 && column < size() ? m_cells[column] : Cell{}; }
    // The code points drawn at a column; none in the second half of a wide character.
    std::u32string characters(int column) const;
    // UTF-8 of the stored cells in [from, to); with `faint` false, faint cells read as blanks.
    std::string text(int from, int to, bool faint = true) const;

    // Writing over half of a wide character blanks its other half.
    void writeAscii(int column, std::string_view text, Style style);
    void write(int column, std::u32string_view characters, int width, Style style);
    void fill(int from, int to, Style style);
    void insert(int column, int count, Style style);
    void remove(int column, int count);
    void truncate(int size);
    void clear();
    // Adds the cells [from, to) of another line, which must not cut a wide character.
    void append(const Line& other, int from, int to);

private:
    Cell* overwrite(int from, int to);
    void reserve(int size);
    void split(int column);
    char32_t addCluster(std::u32string_view characters);

    // Only the first m_size count: a cleared row is written again without being initialized first.
    std::vector<Cell> m_cells;
    int m_size = 0;
    std::vector<std::u32string> m_clusters;
};

} // namespace lumvane::terminal
