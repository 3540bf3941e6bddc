/*
 * Numbers addresses consecutively: the one at index i has the id m_firstId + i. Dropping the
 * oldest therefore raises m_firstId by one and leaves the other ids as they were. Id 0 is never
 * given out and stands for no link.
 */
#include "terminal/Links.h"

#include <algorithm>

namespace lumvane::terminal {

namespace {

constexpr std::size_t mostLinks = 1024;
constexpr std::size_t longestAddress = 4096;
constexpr std::uint32_t largestId = 0xffffff;

} // namespace

std::uint32_t Links::add(std::string_view address)
{
    if (address.empty() || address.size() > longestAddress)
        return 0;
    // A program that redraws its screen names the same few links again and again.
    const auto recent = m_addresses.end() - std::min<std::ptrdiff_t>(std::ssize(m_addresses), mostLinks / 8);
    // Only the newest 128 are searched; an address further back is stored again under a new id.
    if (const auto known = std::find(recent, m_addresses.end(), address); known != m_addresses.end())
        return m_firstId + static_cast<std::uint32_t>(known - m_addresses.begin());

    if (m_firstId + m_addresses.size() > largestId)
        *this = {};
    if (m_addresses.size() == mostLinks) {
        m_addresses.pop_front();
        ++m_firstId;
    }
    m_addresses.emplace_back(address);
    return m_firstId + static_cast<std::uint32_t>(m_addresses.size() - 1);
}

std::string_view Links::address(std::uint32_t id) const
{
    // The first test keeps the unsigned subtraction from wrapping. The view returned ends when
    // add() drops its address.
    if (id < m_firstId || id - m_firstId >= m_addresses.size())
        return {};
    return m_addresses[id - m_firstId];
}

} // namespace lumvane::terminal
