#pragma once

#include "terminal/Line.h"

#include <deque>

namespace lumvane::terminal {

// The newest lines that left the screen, packed to about a byte for each character.
class History {
public:
    explicit History(int limit)
        : m_limit(limit)
    {
    }

    int limit() const { return m_limit; }
    int size() const { return static_cast<int>(m_lines.size()); }
    // How many lines were ever pushed.
    std::int64_t total() const { return m_total; }
    // The oldest line kept is 0.
    Line at(int index) const;

    void push(const Line& line);
    // Takes back the newest lines, as though they had never been pushed.
    void dropNewest(int count);
    void clear() { m_lines.clear(); }

private:
    int m_limit;
    std::int64_t m_total = 0;
    std::deque<std::string> m_lines;
    std::string m_scratch;
};

} // namespace lumvane::terminal
