#pragma once

#include "base/Lists.h"

// Lists of things that each have an amount, such as a size.
namespace lumvane::Lists {

template <typename Range, typename Amount>
auto sum(const Range& items, Amount amount)
{
    std::decay_t<std::invoke_result_t<Amount&, const typename Range::value_type&>> total{};
    for (const auto& item : items)
        total = total + std::invoke(amount, item);
    return total;
}

// Equal items keep their order.
template <typename T, typename Amount>
QList<T> largestFirst(const QList<T>& items, Amount amount)
{
    return sorted(
        items, [&](const T& left, const T& right) { return std::invoke(amount, left) > std::invoke(amount, right); });
}

} // namespace lumvane::Lists
