#pragma once

#include <QList>

#include <algorithm>
#include <functional>
#include <optional>

// The everyday operations on lists. A function may also be a pointer to a member.
namespace lumvane::Lists {

template <typename Range, typename Keep>
auto filtered(const Range& items, Keep keep)
{
    QList<typename Range::value_type> result;
    for (const auto& item : items) {
        if (std::invoke(keep, item))
            result.append(item);
    }
    return result;
}

template <typename Range, typename Change>
auto mapped(const Range& items, Change change)
{
    QList<std::decay_t<std::invoke_result_t<Change&, const typename Range::value_type&>>> result;
    result.reserve(qsizetype(items.size()));
    for (const auto& item : items)
        result.append(std::invoke(change, item));
    return result;
}

template <typename Range, typename Matches>
std::optional<typename Range::value_type> first(const Range& items, Matches matches)
{
    for (const auto& item : items) {
        if (std::invoke(matches, item))
            return item;
    }
    return std::nullopt;
}

// The first item whose `key` equals `wanted`.
template <typename Range, typename Key, typename Value>
auto find(const Range& items, Key key, const Value& wanted)
{
    return first(items, [&](const auto& item) { return std::invoke(key, item) == wanted; });
}

// Equal items keep their order.
template <typename T, typename Before>
QList<T> sorted(QList<T> items, Before before)
{
    std::stable_sort(items.begin(), items.end(), before);
    return items;
}

// The total of each item's amount, such as its size.
template <typename Range, typename Amount>
auto sum(const Range& items, Amount amount)
{
    std::decay_t<std::invoke_result_t<Amount&, const typename Range::value_type&>> total{};
    for (const auto& item : items)
        total = total + std::invoke(amount, item);
    return total;
}

// By amount, the largest first. Equal items keep their order.
template <typename T, typename Amount>
QList<T> largestFirst(const QList<T>& items, Amount amount)
{
    return sorted(
        items, [&](const T& left, const T& right) { return std::invoke(amount, left) > std::invoke(amount, right); });
}

} // namespace lumvane::Lists
