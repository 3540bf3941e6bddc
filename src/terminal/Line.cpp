/*
 * Edits one row of cells while keeping wide characters whole and storing nothing beyond the last
 * cell written. Writes go through overwrite(), which blanks wide characters cut at either edge,
 * grows the row and returns raw cells that the caller must fill at once. Characters of several
 * code points live in m_clusters, and their cell holds firstCluster plus an index, so such a code
 * has meaning only within its own line.
 */
#include "terminal/Line.h"

#include "terminal/Unicode.h"

#include <algorithm>
#include <utility>

namespace lumvane::terminal {

std::u32string Line::characters(int column) const
{
    // at() gives a blank cell outside the stored ones, so a column past the end yields one space.
    const Cell cell = at(column);
    if (cell.width == 0)
        return {};
    return cell.isCluster() ? m_clusters[cell.code - Cell::firstCluster] : std::u32string(1, cell.code);
}

std::string Line::text(int from, int to, bool faint) const
{
    std::string text;
    for (int column = std::max(from, 0); column < std::min(to, m_size); ++column) {
        if (!faint && m_cells[column].style.has(Attribute::faint)) {
            // A wide character adds two spaces and its covered cell none, so later text keeps its
            // column.
            text.append(m_cells[column].width, ' ');
            continue;
        }
        for (const char32_t character : characters(column))
            appendUtf8(text, character);
    }
    return text;
}

void Line::writeAscii(int column, std::string_view text, Style style)
{
    Cell* cell = overwrite(column, column + static_cast<int>(text.size()));
    for (const char character : text)
        *cell++ = {static_cast<unsigned char>(character), 1, style};
}

void Line::write(int column, std::u32string_view characters, int width, Style style)
{
    // Store the cluster before calling overwrite(): addCluster() may renumber every counted cell,
    // and overwrite() can count cells that still hold stale codes.
    const char32_t code = characters.size() == 1 ? characters.front() : addCluster(characters);
    Cell* cell = overwrite(column, column + width);
    cell[0] = {code, static_cast<std::uint8_t>(width), style};
    if (width == 2)
        cell[1] = {' ', 0, style};
}

void Line::fill(int from, int to, Style style)
{
    // Unstyled blanks at the end need no storage: with 10 cells, filling [4, 80) just leaves a
    // size of 4.
    if (to >= m_size && style == Style{})
        truncate(from);
    else
        std::fill_n(overwrite(from, to), to - from, Cell{' ', 1, style});
}

void Line::insert(int column, int count, Style style)
{
    if (column < m_size) {
        // Cells from here on move right, so a wide character across the column must be blanked
        // first. The row grows by count; nothing here cuts it to the screen's width.
        split(column);
        reserve(m_size + count);
        Cell* gap = m_cells.data() + column;
        std::copy_backward(gap, m_cells.data() + m_size, m_cells.data() + m_size + count);
        std::fill_n(gap, count, Cell{});
        m_size += count;
    }
    fill(column, column + count, style);
}

void Line::remove(int column, int count)
{
    if (column + count >= m_size)
        return truncate(column);
    Cell* gap = overwrite(column, column + count);
    // With 10 cells, removing 3 at column 2 moves cells 5 to 9 down to 2 to 6 and leaves 7.
    std::copy(gap + count, m_cells.data() + m_size, gap);
    m_size -= count;
}

void Line::truncate(int size)
{
    split(size);
    m_size = std::min(m_size, size);
}

void Line::clear()
{
    m_size = 0;
    m_clusters.clear();
    wrapped = false;
}

// Reads the other line's cells unchecked, so `to` must not exceed its size. Clusters are stored
// anew, as their index belongs to the other line.
void Line::append(const Line& other, int from, int to)
{
    reserve(m_size + to - from);
    for (int column = from; column < to; ++column) {
        Cell cell = other.m_cells[column];
        if (cell.isCluster())
            cell.code = addCluster(other.characters(column));
        m_cells[m_size++] = cell;
    }
}

// Makes [from, to) part of the line and returns its first cell, for the caller to fill.
Cell* Line::overwrite(int from, int to)
{
    split(from);
    split(to);
    if (to > m_size) {
        reserve(to);
        // Cells between the old end and `from` may be left over from before a clear(), so they are
        // blanked as they start to count.
        for (int column = m_size; column < from; ++column)
            m_cells[column] = {};
        m_size = to;
    }
    return m_cells.data() + from;
}

void Line::reserve(int size)
{
    constexpr int step = 32;
    if (size <= std::ssize(m_cells))
        return;
    // Rounds up to whole steps, so 81 columns get 96 cells and a growing row seldom reallocates.
    const std::size_t capacity = (static_cast<std::size_t>(size) + step - 1) / step * step;
    m_cells.reserve(capacity);
    m_cells.resize(capacity);
}

// Blanks a wide character that lies across the left edge of a column.
void Line::split(int column)
{
    if (column < m_size && m_cells[column].width == 0)
        m_cells[column - 1] = m_cells[column] = {' ', 1, m_cells[column].style};
}

char32_t Line::addCluster(std::u32string_view characters)
{
    // Overwritten clusters stay behind until they outnumber the cells.
    if (std::ssize(m_clusters) > 2 * m_size + 8) {
        // Keeps only clusters that a cell still uses. At most m_size are added back, which is
        // below the limit, so the nested calls never start another rebuild.
        auto old = std::exchange(m_clusters, {});
        for (int column = 0; column < m_size; ++column) {
            if (Cell& cell = m_cells[column]; cell.isCluster())
                cell.code = addCluster(old[cell.code - Cell::firstCluster]);
        }
    }
    m_clusters.emplace_back(characters);
    // Index 0 becomes 0x110000, one past the last Unicode code point, so no character can be
    // mistaken for a cluster.
    return Cell::firstCluster + static_cast<char32_t>(m_clusters.size() - 1);
}

} // namespace lumvane::terminal
